// bests.h -- the best times and runs kept: read at start, a new best written, a failing run set aside
//
// Every function returns the lines to print on standard error ("" for none).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "save/keep.h"

namespace Bests {

// The records of the dungeon k keeps, read from k.recordsfile into
// k.records, and each kept run checked by what the game can see without
// playing it: a demo of this dungeon (its digest), of its level, at the steady
// pace. Records that cannot be used are set aside whole, a run that cannot be
// used alone with its level's best; a line for each.
std::string load(keeprec& k, int levels);
// A level was won with count s. When it is a new best, the run (the demo text
// of the level's play from its start, "" when there is none) goes into the free
// slot, then the records naming it; a whole game of `game` steps (-1 none) is
// offered the same way. Says whether the level's time was a new best.
std::string offer(keeprec& k, int level, const statsrec& s, const std::string& run, std::int64_t game,
                  bool& newbest);
// The kept run of a level played otherwise than its record says: set aside,
// and its best goes with it.
std::string refute(keeprec& k, int level, const std::string& why);
// Plays a level's run from its start on the dungeon's fresh levels: "" when it
// wins the level in exactly `steps` steps of the steady pace, else how it did
// not. The guards' generator is put back where it was.
std::string replays(const Demo::demorec& d, std::vector<levelrec> levels, std::int64_t steps);

}  // namespace Bests
