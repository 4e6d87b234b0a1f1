// saving.h -- the window's side of keeping the game: when the save is written, the Levels menu, quitting on a signal
//
// The save itself is sim (save/keep.h); this says when: at every pause, after
// each outcome, on Reset and on a level chosen, and on the way out (Quit, the
// window manager's close, SIGTERM, SIGHUP and SIGINT, which end the game
// through the event loop, never inside the signal handler; and a lost
// connection to the display, whose handler keeps the game before the end).
#pragma once

#include <string>

#include "main/game.h"

namespace Ui {

// Writes the save if the game has changed since it was last written.
void savegame();
// A frame ended play: a new level is listed, a win or a loss removes the save.
void saveoutcome(gameresult result);
// A new game is in place (Reset): the save goes.
void forgetsave();
// The Game menu's "Levels" cascade: the levels reached, by number and title.
void addlevelsmenu(const std::string& gamemenu);
// The game's exit status on the way out: 0, or 3 when what it last tried to
// keep (the save, the levels reached) could not be written; the line that said
// so came when it first failed.
int exitstatus();
// The window manager's close and SIGTERM, SIGHUP and SIGINT go the way of
// Quit; a lost display keeps the game and ends it with status 1.
void quitways();

}  // namespace Ui
