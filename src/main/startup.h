// startup.h -- what a run starts with: the dungeon, a level asked for, or the game kept from the last run
//
// Plain steps, so that other ways of starting (demos) can take the same ones.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "main/game.h"

namespace Startup {

enum class demomode { none, record, replay, timedemo };

struct argsrec {
    std::vector<std::string> dungeon;  // what Game::find_dungeon takes: the dungeon, if given
    int level = 0;                     // --level N: N (1 first); 0 when not given
    demomode mode = demomode::none;    // --record, --replay or --timedemo FILE
    std::string demofile;
    bool help = false;     // -h or --help: print usage and exit
    bool version = false;  // -V or --version: print the version and exit
    std::string problem;   // what cannot be used, in a few words
};
// The command line after the program's name: "--level N" (or "--level=N") and
// one of "--record", "--replay" and "--timedemo" with a FILE, anywhere; the
// first other argument is the dungeon, and any further ones are passed over,
// as they always were. Help or version ends the reading. Any other argument
// starting with '-' is a problem, and so is --level with a replay or timedemo,
// which start where the demo does.
argsrec parseargs(const std::vector<std::string>& args);

// What `vesk --help` prints: the options as the launcher's help words them.
extern const char* const usage;

// A new game on the dungeon: found and entered (or the four lines and exit
// status 1, as ever), every level read, the player at the start of --level N
// (level 1 when not given). A --level that is no level of the dungeon is one
// line to `say` and exit status 1. With digest: the dungeon's digest
// (Digest::dungeon) of the bytes the levels were read from.
gamerec newgame(const argsrec& a, const std::function<void(const std::string&)>& say,
                std::string* digest = nullptr);

// The game as the window starts on it: paused with no key held, as a pause
// leaves it (a game kept while keys were down starts so), at the steady pace
// or not as the settings say. A game taken up at the pace it was kept at keeps
// what the pace had waiting and where the eye was, so it goes on bit for bit.
void inwindow(gamerec& g, bool steadypace);

}  // namespace Startup
