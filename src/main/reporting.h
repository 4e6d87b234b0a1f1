// reporting.h -- how the frame driver fills a report: the records glanced at before a step or
// a shot and compared after it
#pragma once

#include <vector>

#include "main/game.h"

namespace Report {

// Matter out of reality: a listed cell that has walls, or a listed fixed or
// free object, with its dm when glanced at.
struct outrec {
    const void* thing;
    double dm;
    placerec place;
};

// What a step can change that a listener wants to hear of.
struct glancerec {
    int current = 0;
    double x = 0.0, y = 0.0, z = 0.0, vy = 0.0;
    int charges = 0, chances = 0;
    std::vector<outrec> out;
};

// The matter now out of reality on the current level.
std::vector<outrec> matterout(const gamerec& g);
glancerec glance(const gamerec& g);

// Adds to seen what one step of dt seconds did, from the glance before it,
// the records after it and its result. Only a step that kept the level and the
// player (playing, or caught) is compared; the result is kept if it is the
// first that ended play. Keeps g.pace.fall.
//   jump: vy rose by more than 1 unit/s in one step to more than 1 unit/s
//     (only a jump does that);
//   landing: a fall faster than 1 unit/s that is over (vy no longer below
//     -1); its speed is the fastest of the fall (g.pace.fall keeps it, since
//     the ground is met over a few steps);
//   walked: the ground distance of a step that ended with vy exactly 0, as
//     standing gives it.
void afterstep(const glancerec& before, gamerec& g, gameresult r, double dt, reportrec& seen);

// Adds a shot: `before` is matterout before Level::dematterize, `place` the
// shot box's centre. A hit swung some matter out that was not fully out
// already (dm below 1); anything else wasted the charge.
void aftershot(const std::vector<outrec>& before, const gamerec& g, const placerec& place, reportrec& seen);

}  // namespace Report
