// occlusion.h -- a small depth buffer of solid faces: what lies wholly behind them cannot show
#pragma once

#include <vector>

#include "world/visibility.h"

namespace Occlusion {

// A coarse picture of the view (texels of the viewport's normalized square),
// each texel holding the eye depth (distance along the view direction) behind
// which nothing can show there. Conservative both ways: a face counts only in
// the texels it covers wholly, with its farthest depth; a box is hidden only
// when every texel its screen rectangle touches (rounded outward, a pixel more
// on every side) holds a depth clearly nearer than the box's nearest corner.
// Equal depths never hide, nor does anything reaching the near plane.
struct bufferrec {
    int width = 160, height = 120;
    Level::viewparams view;
    double ex = 0.0, ey = 0.0, ez = 0.0;
    double mu = 0.0, mv = 0.0;   // one viewport pixel, in texels
    std::vector<float> depth;    // row by row from the bottom; infinity where nothing hides
    std::vector<char> below, above;   // addface's two rows of texel corners
};

// Empties the buffer for a view from the eye drawn into a viewport of
// pixelwidth x pixelheight.
void start(bufferrec& b, const Level::viewparams& view, double ex, double ey, double ez, int pixelwidth,
           int pixelheight);
// An opaque convex quad, its corners in order round it: from now on it hides
// what lies behind it. Ignored when a corner reaches the near plane.
void addface(bufferrec& b, const double (&corners)[4][3]);
// Face i of the cell (x, y, z), in the order of a cell's walls (+x, -x, top,
// bottom, +z, -z).
void addcellface(bufferrec& b, int x, int y, int z, int face);
// Whether all of the box lo..hi lies behind the faces added: then nothing drawn
// inside it can change a pixel when the faces were drawn depth-tested.
bool hidden(const bufferrec& b, const double (&lo)[3], const double (&hi)[3]);

}  // namespace Occlusion
