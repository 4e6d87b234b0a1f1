// uistate.h -- the window module's state, shared by its files (not for other modules)
#pragma once

#include <string>
#include <vector>

#include "demo/demo.h"
#include "main/game.h"
#include "save/keep.h"
#include "sound/captions.h"
#include "sound/sounds.h"
#include "ui/settings.h"

namespace Ui {

struct uistate {
    gamerec* game = nullptr;
    bool paused = true;        // pause mode: the frame timer does nothing
    bool inprogress = false;   // the game in the record has been played: Escape resumes it
    bool started = false;      // a game has been in game mode this run: Return starts nothing more
    settingsrec settings;      // every option (the render flags among them), as kept in the settings file
    std::string settingsfile;  // where they are kept; empty when nowhere
    bool writewarned = false;  // an unwritable file is reported once
    bool tracing = false;      // VESK_TRACE=1
    keeprec keep;              // where the game is kept between runs (ui/saving.h)
    reportrec seen;            // what play did since the last tick: the fire button adds to it too
    Captions::captionsrec captions;  // what is heard, written over the view when the option is on
};
uistate& state();

// Draws one frame into the drawing area, if it still exists.
void draw();
// Writes "vesk-trace: <what> heading=H pitch=P x=X y=Y z=Z charge=C" when tracing.
void trace(const char* what);
// Reads the pads: what they did goes to play as the keys' and pointer's would (menu_tk.cpp).
void pollpads();
// Installs the commands the menus and bindings call (menu_tk.cpp).
void makecommands();
// Reads the settings file into the state and the menus' variables (menu_tk.cpp).
void loadsettings();
// Writes the settings file; a failure is reported once (menu_tk.cpp).
void savesettings();
// Options > Controls... and the commands it calls (controls_tk.cpp).
void controlsdialog();
void makecontrolscommands();
// Whether Options > Controls... is open (pads then only bind), and a pad's input to bind.
bool controlsopen();
void controlspad(const std::string& input);
// Opens or closes the sound as the settings say (menu_tk.cpp).
void usesound();
// Writes "vesk-trace: sound NAME TIME ..." for each sound started, when tracing.
void tracesounds(const std::vector<Sound::soundname>& started);
// Captions a tick of play (or a result that ended it) when the option is on, writing
// "vesk-trace: caption TEXT ..." for each line that comes, when tracing.
void caption(const reportrec& seen, gameresult result);
// Defines the outcome box's Tcl procedure (boxes_tk.cpp).
void makeboxes();
// Shows the outcome box of a result that interrupts play and waits until the
// player closes it (boxes_tk.cpp).
// Lines (a level's time) go under its message when given.
void showoutcome(gameresult result, const std::string& lines = "");

// Demos (demo_tk.cpp). Live play hands every input to play, which records it
// when recording and does it to the game through Demo::apply; record only
// records (ticks, results, resume, settings the menu has already set).
void play(const Demo::eventrec& e);
void record(const Demo::eventrec& e);
// Replay and timedemo: the window plays the demo, no menus, no game mode.
bool replaying();
bool timingdemo();
// Puts the game where the demo starts, or writes the recording's header.
void begindemo(gamerec& g);
// Binds Escape to stop, titles the window, starts the replay or the timing.
void startreplay();
// The recorded ticks due by now, played; the first result that ended play.
gameresult replayupdate(reportrec& seen);

}  // namespace Ui
