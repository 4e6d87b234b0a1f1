// timer_gl.h -- the level's running time drawn in the bottom left corner of the 3D view
#pragma once

#include <string>

namespace Timer {

// Draws text (a time, "1:23.46") white on a dark backing in the bottom left corner
// of the 3D view (the drawing area but the status strips `border` wide at its
// bottom and right), in the captions' letters at the captions' size: clear of
// the menu bar at the top and of the captions in the middle.
void render(const std::string& text, int width, int height, int border);

}  // namespace Timer
