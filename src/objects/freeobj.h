// freeobj.h -- charges, bribes and teleporters: falling and their contact codes (sim side)
#pragma once

#include <vector>

#include "player/vesk.h"
#include "world/level.h"

namespace Freeobj {
// Whether box b holds up the free object whose box is o: o overlaps it, or lies
// on its top within 0.01. Never its own box.
bool holds(const box& o, const box& b);
void update(freeobjrec& o, double dt, const std::vector<const box*>& obstacles);
actionpair actionpair(freeobjrec& o);
}  // namespace Freeobj
