// bests.h -- times in the window: each level's run, new bests, the box's time lines, Watch best run
//
// The records themselves are sim (save/bests.h, save/records.h); this says
// when: every input and tick of live play goes to the level's run, a level
// won offers its time and run, and the Game menu lists the bests.
#pragma once

#include <string>

#include "demo/demo.h"
#include "main/game.h"

namespace Ui {

// An input or tick of live play, noted in the level's run (a new run begins
// with the first one of a level not yet played).
void noterun(const Demo::eventrec& e);
// A frame ended with a level won (result nextlevel or won): its time offered
// as a best with its run; returns the box's lines under the message.
std::string levelwon(gameresult result);
// How Levels and Watch best run show a level: its label and its best time.
std::string levellabel(int level, const std::string& title);
// The Game menu's "Watch best run" cascade, and its command vesk::watch N.
void addwatchmenu(const std::string& gamemenu);
void watch(int level);
// Whether a best run is being watched; the game is put away meanwhile.
bool watching();
// The game put away for the watching put back (before a quit, say).
void putback();
// The watching ended: played through (a run that did not win in its recorded
// time, or played otherwise, is set aside with its best) or stopped by Escape.
void watched_end(const std::string& diverged, bool stopped);
// Demo side (demo_tk.cpp): the run played in the window as a replay; Escape stops it.
void startwatching(Demo::demorec d, gamerec& g);
void stopwatching();

}  // namespace Ui
