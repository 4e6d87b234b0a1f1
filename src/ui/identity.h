// identity.h -- the main window names its process and machine for the desktop
#pragma once

namespace Identity {

// Sets _NET_WM_PID and WM_CLIENT_MACHINE on the main window's wrapper, which Tk
// leaves unset: with them a desktop can offer to end a game that hangs, and
// tools find the window by its process (xdotool search --pid). Call once, before
// the main window "." is mapped: they are set when it is.
void name();

}  // namespace Identity
