// windowplace.h -- Tk's idea of where the main window is on the screen, kept true
#pragma once

namespace Windowplace {

// From now on, whenever the window manager moves the frame round the main window,
// tells Tk where the window now is, as ICCCM asks window managers to do with a
// synthetic ConfigureNotify and weston's does not. Tk places the drop-down menus (and
// dialogs) by its own idea of the window's place; under weston that idea kept the
// place the window had before the manager framed it, and the menus opened up to a
// hundred pixels away from their buttons. Call once, before the main window is mapped.
void keep();

// Where the server has the top-left corner of the main window on the screen now.
// False when it cannot say (the window is gone).
bool ask(int& x, int& y);

}  // namespace Windowplace
