// times.h -- a level's time and statistics as the player reads them
//
// Times are counted in steps of the steady pace (gamerec::times); these turn a
// count into words. Each text is one whole sentence in one place.
#pragma once

#include <cstdint>
#include <string>

#include "main/game.h"

namespace Times {

// Steps as minutes, seconds and hundredths: "1:23.46" (a step is 2 hundredths).
std::string clock(std::int64_t steps);
// "Level 3 in 1:23.46 (best 1:10.02)"; level 0 first; best 0 when there is none.
std::string levelline(int level, std::int64_t steps, std::int64_t best);
// The same for the whole game.
std::string gameline(std::int64_t steps, std::int64_t best);
// A level's label in the menus with its best time: "3. The wall (best 1:10.02)".
std::string withbest(const std::string& label, std::int64_t best);
// What the player did on a level, in one line.
std::string statsline(const statsrec& s);
// Said instead of the time of a level played without the steady pace.
extern const char* const untimedline;

}  // namespace Times
