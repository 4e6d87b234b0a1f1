// letters.h -- the game's own letters for captions: strokes in a small grid, to be drawn at
// any size (OpenGL 1.1 has no text of its own)
#pragma once

#include <string>
#include <vector>

namespace Letters {

// Units of the grid: the baseline at y 0, small letters 4 high, tall ones 6, tails down to
// -2; brackets reach from below the tails to above the tall letters.
constexpr double top = 6.5, bottom = -2.0;
constexpr double stroke = 0.9;  // the strokes' thickness

struct pointrec {
    double x, y;
};
struct glyphrec {
    double advance = 0.0;                        // to the next letter's origin
    std::vector<std::vector<pointrec>> strokes;  // each a line through its points
};

// The glyph of a character; one the letters do not have is blank, a space wide.
const glyphrec& glyph(char c);
// The width of a text in units, from the first letter's origin to past the last.
double width(const std::string& text);

}  // namespace Letters
