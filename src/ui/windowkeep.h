// windowkeep.h -- the window's size, place and full screen as the window manager left them
#pragma once

#include <functional>

#include "ui/settings.h"

namespace Windowkeep {

// Before the main window is first mapped: asks for the size and place kept, or for the
// size alone when the place would leave less than 64 pixels of it on the screen. A
// window manager may place it otherwise (weston always does).
void restore(const windowplacerec& w);

// Asks the window manager for full screen on or off. Tk's attribute follows the
// manager's answer, and one without full screen (no EWMH, as twm) never answers:
// `done` gets whether the window is in full screen once that is what was asked, or
// as it stands after 1.5 s.
void askfullscreen(bool on, std::function<void(bool fullscreen)> done);

// From now on calls `changed` with the full screen attribute and, out of full screen,
// the window's size and place, whenever the window has stood still for half a second
// after its size, place or full screen changed. The first time after the window is
// mapped only takes note: where the manager put it is no choice of the player's.
void follow(std::function<void(bool fullscreen, const windowplacerec& w)> changed);

}  // namespace Windowkeep
