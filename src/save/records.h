// records.h -- the best times of a dungeon's levels and of its whole game, as text and back
//
// Kept beside the save as NAME.records, written whole through the store:
//   vesk records 1
//   dungeon D                    the dungeon they were made on (Digest::dungeon)
//   level N R T F W C B K        one per level with a best (0 first): its run's
//                                slot R (a, b, or - for none), then the count:
//                                steps, shots fired, shots that swung matter,
//                                caught, bribes, charges
//   game T                       the whole game's best steps (0: none)
//   check H                      Digest::bytes of everything before this line
// A level's best run is the demo of the play that made it (docs/demos.md),
// in NAME.levelNR.demo: a new best is written into the slot the record does
// not name, and the record then names it, so a stop anywhere leaves a record
// and its run that belong together.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main/game.h"

struct bestrec {
    statsrec stats;  // stats.steps 0: no best yet
    char run = '-';  // the slot holding its run: 'a', 'b', or '-' for none
};

struct recordsrec {
    std::vector<bestrec> levels;  // one per level of the dungeon
    std::int64_t game = 0;        // the whole game's best steps, 0 none
};

namespace Records {

constexpr const char* firstline = "vesk records 1";
// The longest records file of a dungeon of `levels` levels: every line at its longest.
std::uint64_t longest(int levels);

std::string format(const recordsrec& r, const std::string& dungeon);
// Reads records for a dungeon of `levels` levels with digest `dungeon`: "" or
// why they cannot be used (damaged, another dungeon, a level it has not).
std::string parse(const std::string& text, int levels, const std::string& dungeon, recordsrec& r);
// Whether a level's count is a new best: timed, and faster than the best or the first.
bool beats(const recordsrec& r, int level, const statsrec& s);
// The file of a level's run in slot `run`, beside the records file.
std::string runfile(const std::string& recordsfile, int level, char run);
// The best of a level in steps, 0 when none.
std::int64_t best(const recordsrec& r, int level);

}  // namespace Records
