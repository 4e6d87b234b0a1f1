// windowkeep.h -- full screen as the window manager left it
#pragma once

#include <functional>

namespace Windowkeep {

// Asks the window manager for full screen on or off. Tk's attribute follows the
// manager's answer, and one without full screen (no EWMH, as twm) never answers:
// `done` gets whether the window is in full screen once that is what was asked, or
// as it stands after 1.5 s.
void askfullscreen(bool on, std::function<void(bool fullscreen)> done);

}  // namespace Windowkeep
