// guardwatch.h -- guards that jump in place, watched frame by frame through a play
#pragma once

#include <vector>

#include "world/level.h"

namespace Guardwatch {

// A guard that stays within half a cell of one place while it jumps again and again
// (no more than 3 s between jumps) is jumping in place: blocked where its trail, or no
// trail, keeps it, it never comes for the player.
struct guardrec {
    bool placed = false;
    double x = 0.0, z = 0.0;  // where the stretch in place began
    double first = -1.0;      // its first jump there, game time; -1 none
    double last = -1.0;       // its latest jump there
    double prevvy = 0.0;
    double longest = 0.0;         // the longest time jumping in place so far
    double atx = 0.0, atz = 0.0;  // where that was
};

struct watchrec {
    double time = 0.0;
    std::vector<guardrec> guards;  // as the level lists them
};

// One frame of dt seconds played on level.
void frame(watchrec& w, const levelrec& level, double dt);

}  // namespace Guardwatch
