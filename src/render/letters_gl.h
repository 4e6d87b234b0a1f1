// letters_gl.h -- the game's letters drawn in GL: each stroke a quad in the current colour
#pragma once

#include <string>

namespace Letters {

// Draws a text with its first letter's origin at x, y, `scale` units of the
// view a unit of the letters' grid (letters.h), as one run of quads.
void draw(const std::string& s, double x, double y, double scale);

}  // namespace Letters
