// ui.h -- the application window: drawing area, menus, modes, frame timer, help boxes
//
// Test hook: with VESK_TRACE=1 in the environment the window writes lines to
// stderr that a test can read but a screenshot cannot show:
//   vesk-trace: game heading=H pitch=P ...    on entering game mode
//   vesk-trace: pause heading=H pitch=P ...   on entering pause mode
//   vesk-trace: menu LABEL heading=H pitch=P ...  the menu bar shown, LABEL its first entry
//   vesk-trace: options E1|E2|... heading=H ...   the Options menu's entries as Tk holds
//                                               them ("---" a separator), at each showing
//   vesk-trace: move DX DY heading=H pitch=P ...  each pointer motion that reaches the player
//   vesk-trace: frame DT heading=H pitch=P ...  after each frame's update in game
//                                               mode, DT the world time it played (with
//                                               the steady pace 0 or whole steps)
//   vesk-trace: level N heading=H pitch=P ...  a new game at level N (0 first) chosen from
//                                               the Game menu's Levels
// where "..." is "x=X y=Y z=Z charge=C", the player's position and Dematterizer charge.
//   vesk-trace: focusout WINDOW MODE DETAIL    each FocusOut seen in game mode
//   vesk-trace: sound open TIME ...            the sound device opened, TIME the time of day
//   vesk-trace: sound NAME TIME ...            a sound started (shot, wasted, footstep, ...)
//   vesk-trace: demo end ...                   a replay played its demo to the end
//   vesk-trace: times LINE | LINE ...          the time lines of a level won's box
//   vesk-trace: levels LABEL|LABEL ...         the Levels cascade's entries, at each showing
//   vesk-trace: watch N ...                    Watch best run began level N's run (0 first)
//   vesk-trace: watch end ...                  and gave the game back
// Without it nothing is written.
//
// Benchmark hook: with VESK_EXIT_AFTER_FIRST_FRAME=1 the program exits with
// status 0 as soon as its first frame is drawn and finished (bench/run.sh
// times start-up with it). Without it nothing changes.
#pragma once

#include <string>

#include "main/game.h"
#include "save/keep.h"
#include "main/startup.h"

namespace Ui {

// Module initialisation, before the dungeon is looked for: the Tk main window
// titled "Spaceman Vesk in Escape from Droon" with a 4:3 aspect hint, and the
// option variables. With no X display: one line on stderr and exit status 1.
void init(const char* argv0);

// Creates the 800 x 600 drawing area, runs the graphics start-up, installs the
// redisplay, resize and frame-timer callbacks and shows the menu bar with
// "Start". The game record must outlive the event loop; keep says where it is
// kept between runs (save/keep.h).
void startup(gamerec& game, keeprec keep);

// Runs the Tk event loop until the main window is gone.
void mainloop();

// A demo to record, replay or time (Startup::parseargs), taken before the dungeon is
// entered: a demo to play is read and checked whole, and one that cannot be
// played ends the process with one line naming the file and why, status 1.
// startup then checks it against the dungeon the same way.
void opendemo(const Startup::argsrec& args);
// Finishes a recording: where the game stands, the end line.
void enddemo(const gamerec& game);

// Builds and shows the menu bar; unless first, enters pause mode before.
void makemenu(bool first);
// The "Reset" command: a new game in place; time, mode and options are kept,
// and the save goes (ui/saving.h).
void resetfun(gamerec& game);
// The "Quit" command: writes the save when the game has changed since it was
// written, and closes the main window, which ends the event loop.
void quitfun();
// Opens a help box titled name showing text, as a child of the main window,
// transient to it and centred over it.
void helpbox(const std::string& name, const std::string& text);

}  // namespace Ui
