// startup.h -- what a run starts with: the dungeon, a level asked for, or the game kept from the last run
//
// Plain steps, so that other ways of starting (demos) can take the same ones.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "main/game.h"
#include "main/keep.h"

namespace Startup {

enum class demomode { none, record, replay, timedemo };

struct argsrec {
    std::vector<std::string> dungeon;  // what Game::find_dungeon takes: the dungeon, if given
    int level = 0;                     // --level N: N (1 first); 0 when not given
    demomode mode = demomode::none;    // --record, --replay or --timedemo FILE
    std::string demofile;
    std::string problem;               // what cannot be used, in a few words
};
// The command line after the program's name: "--level N" (or "--level=N") and
// one of "--record", "--replay" and "--timedemo" with a FILE, anywhere; the
// first other argument is the dungeon, and any further ones are passed over,
// as they always were.
argsrec parseargs(const std::vector<std::string>& args);

// The folder's files for the dungeon that is the working directory, its digest
// and titles, and the levels reached (a list that cannot be read is set aside
// and named in a line to `say`). xdgstatehome and home are the variables.
keeprec keepfor(const std::vector<levelrec>& levels, const char* xdgstatehome, const char* home,
                const std::function<void(const std::string&)>& say);
// The save of this dungeon put into g, which holds a new game on the
// dungeon's fresh levels, when there is a save it can use (and `use` is on).
// One that cannot be used (unreadable, damaged, of another version, made for
// another dungeon or another build of it, or not a file at all) is set aside
// under another name and named in one line to `say`, whatever `use` says;
// g keeps its new game then. Returns whether the save was taken up.
bool takeup(keeprec& k, gamerec& g, bool use, const std::function<void(const std::string&)>& say);

// The whole start of the game: the dungeon found and entered (or the four
// lines and exit status 1, as ever), every level read, then the game asked
// for: a new game at --level N, else the save, else a new game at level 1.
// A --level that is no level of the dungeon is one line and exit status 1.
// A demo (recorded, replayed or timed) starts its own game: the save is
// neither taken up nor written, and the levels reached are not listed.
gamerec begin(const argsrec& a, keeprec& k, const std::function<void(const std::string&)>& say);

}  // namespace Startup
