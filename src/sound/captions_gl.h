// captions_gl.h -- the captions drawn over the 3D view, above the charge bar
#pragma once

#include <vector>

#include "sound/captions.h"

namespace Captions {

// Draws the lines, the newest at the bottom, white on a dark backing, within the 3D view
// (the drawing area but the status strips `border` wide at its bottom and right). The
// letters' size follows the border, so the captions scale with the drawing area.
void render(const std::vector<linerec>& lines, int width, int height, int border);

}  // namespace Captions
