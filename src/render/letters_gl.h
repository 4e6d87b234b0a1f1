// letters_gl.h -- the game's letters drawn in GL: each stroke a quad in the current colour
#pragma once

#include <string>

namespace Letters {

// Draws a text with its first letter's origin at x, y, `scale` units of the
// view a unit of the letters' grid (letters.h), as one run of quads.
void draw(const std::string& s, double x, double y, double scale);

// Over the 3D view (the drawing area width x height but the status strips
// `border` wide at its bottom and right): pixel units from the view's lower
// left corner, blending on, depth test, lighting, textures, fog and culling
// off. Returns a unit of the letters' grid for that border (border / 16), the
// size captions and the timer are drawn at.
double overlay(int width, int height, int border);
// A text as draw puts it, white at alpha, on a dark backing pad pixels larger
// all round (its opacity 0.65 of alpha).
void backed(const std::string& s, double x, double y, double scale, double pad, double alpha);

}  // namespace Letters
