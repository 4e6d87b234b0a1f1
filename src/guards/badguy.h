// badguy.h -- guards: how they follow the scent trail (sim side)
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "player/vesk.h"
#include "world/level.h"

namespace Badguy {
// One frame of one guard. scent[3*i + j] is the scent of cell (cx+i-1, cy, cz+j-1).
void update(badguyrec& g, double dt, const std::vector<const box*>& obstacles, const std::array<double, 9>& scent);
// The guard's own box with the code for being caught.
actionpair actionpair(badguyrec& g);
// The process-wide generator of the jump decisions: uniform in [0, 1), never seeded.
double random01();
// How many draws it has made since the process started (or the last setdraws);
// setdraws(n) puts it where it stands after n draws, so a game carried on from
// a save or a demo jumps where the unbroken one would.
std::uint64_t draws();
void setdraws(std::uint64_t n);
}  // namespace Badguy
