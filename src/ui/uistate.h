// uistate.h -- the window module's state, shared by its files (not for other modules)
#pragma once

#include <string>

#include "main/game.h"
#include "main/keep.h"
#include "ui/settings.h"

namespace Ui {

struct uistate {
    gamerec* game = nullptr;
    bool paused = true;        // pause mode: the frame timer does nothing
    settingsrec settings;      // every option (the render flags among them), as kept in the settings file
    std::string settingsfile;  // where they are kept; empty when nowhere
    bool writewarned = false;  // an unwritable file is reported once
    bool tracing = false;      // VESK_TRACE=1
    keeprec keep;              // where the game is kept between runs (ui/saving.h)
};
uistate& state();

// Draws one frame into the drawing area, if it still exists.
void draw();
// Writes "vesk-trace: <what> heading=H pitch=P x=X y=Y z=Z charge=C" when tracing.
void trace(const char* what);
// Installs the commands the menus and bindings call (menu_tk.cpp).
void makecommands();
// Reads the settings file into the state and the menus' variables (menu_tk.cpp).
void loadsettings();
// Hands the settings that change play to the game record, once it exists.
void usesettings();

}  // namespace Ui
