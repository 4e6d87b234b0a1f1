// takeup.h -- the start of a run with what was kept: the state folder's files, and the save taken up
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "main/game.h"
#include "main/startup.h"
#include "save/keep.h"

namespace Startup {

// The folder's files for the dungeon that is the working directory, its digest
// and titles, and the levels reached (a list that cannot be read is set aside
// and named in a line to `say`). xdgstatehome and home are the variables.
keeprec keepfor(const std::vector<levelrec>& levels, const char* xdgstatehome, const char* home,
                const std::function<void(const std::string&)>& say);
// The same with the dungeon's digest known (from Level::load_newgame), so that
// the level files are not read again.
keeprec keepfor(const std::vector<levelrec>& levels, const std::string& dungeon, const char* xdgstatehome,
                const char* home, const std::function<void(const std::string&)>& say);
// The save of this dungeon put into g, which holds a new game on the
// dungeon's fresh levels, when there is a save it can use (and `use` is on).
// One that cannot be used (unreadable, damaged, of another version, made for
// another dungeon or another build of it, or not a file at all) is set aside
// under another name and named in one line to `say`, whatever `use` says;
// g keeps its new game then. Returns whether the save was taken up.
bool takeup(keeprec& k, gamerec& g, bool use, const std::function<void(const std::string&)>& say);

// The whole start of the game: Startup::newgame, then the game asked for: a
// new game at --level N, else the save, else a new game at level 1.
// A demo (recorded, replayed or timed) starts its own game: the save is
// neither taken up nor written, and the levels reached are not listed.
gamerec begin(const argsrec& a, keeprec& k, const std::function<void(const std::string&)>& say);

}  // namespace Startup
