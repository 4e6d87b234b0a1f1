// guardwatch.cpp -- telling a guard jumping in place from one walking, jumping up a step or resting
#include "guardwatch.h"

#include <algorithm>
#include <cmath>

namespace Guardwatch {

namespace {
constexpr double reach = 0.5;    // horizontal cells: farther is a move
constexpr double longgap = 3.0;  // seconds without a jump end the jumping
constexpr double jumpvy = 2.0;   // a jump starts at 2.4 up; falls and steps never rise that fast
}  // namespace

void frame(watchrec& w, const levelrec& level, double dt)
{
    w.time += dt;
    w.guards.resize(level.badguys.size());
    for (std::size_t i = 0; i < level.badguys.size(); ++i) {
        const badguyrec& g = *level.badguys[i];
        guardrec& k = w.guards[i];
        if (!k.placed || std::hypot(g.box.x - k.x, g.box.z - k.z) > reach) {
            k.placed = true;
            k.x = g.box.x;
            k.z = g.box.z;
            k.first = -1.0;
        }
        const bool jumped = g.vy > jumpvy && k.prevvy <= jumpvy;
        k.prevvy = g.vy;
        if (!jumped) continue;
        if (k.first < 0.0 || w.time - k.last > longgap) k.first = w.time;
        k.last = w.time;
        if (k.last - k.first > k.longest) {
            k.longest = k.last - k.first;
            k.atx = g.box.x;
            k.atz = g.box.z;
        }
    }
}

}  // namespace Guardwatch
