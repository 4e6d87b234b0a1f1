// pad.cpp -- a gamepad's state into the player's actions: dead zones, the look curve, edges
#include "ui/pad.h"

#include <algorithm>
#include <cmath>

namespace Pad {

double outofdead(double v)
{
    const double m = std::min(std::fabs(v), 1.0);
    if (m <= stickdead) return 0;
    return std::copysign((m - stickdead) / (1 - stickdead), v);
}

// Squared: half way over turns a quarter as fast, so aiming fine stays possible.
double curve(double v) { return std::copysign(v * v, v); }

std::vector<bool> held(const padstate& s)
{
    std::vector<bool> h(directions, false);
    const double x = s.axis[leftx], y = s.axis[lefty];
    const double m = std::hypot(x, y);
    if (m > stickdead) {
        // Eight sectors: a component counts from sin(22.5 degrees) of the whole.
        const double part = 0.38268343 * m;
        h[forward] = -y >= part;
        h[back] = y >= part;
        h[left] = -x >= part;
        h[right] = x >= part;
    }
    h[jump] = s.button[a];
    return h;
}

changes step(tracker& t, const padstate& now, double seconds, double lookspeed, bool invert)
{
    changes c;
    const std::vector<bool> h = held(now);
    for (int d = 0; d < directions; ++d) {
        if (h[d] && !t.holding[d]) c.pressed.push_back(static_cast<direction>(d));
        if (!h[d] && t.holding[d]) c.released.push_back(static_cast<direction>(d));
    }
    t.holding = h;
    c.fire = now.axis[righttrigger] > triggerpull && !(t.last.axis[righttrigger] > triggerpull);
    c.start = now.button[start] && !t.last.button[start];
    c.a = now.button[a] && !t.last.button[a];
    // A long tick (a stall) turns no further than a tenth of a second would.
    const double secs = std::clamp(seconds, 0.0, 0.1);
    t.carryx += curve(outofdead(now.axis[rightx])) * fullspeed * lookspeed * secs;
    t.carryy += curve(outofdead(now.axis[righty])) * fullspeed * lookspeed * secs * (invert ? -1 : 1);
    c.turnx = static_cast<int>(std::trunc(t.carryx));
    c.turny = static_cast<int>(std::trunc(t.carryy));
    t.carryx -= c.turnx;
    t.carryy -= c.turny;
    // A stick let go stops at once: no leftover fraction turns later.
    if (outofdead(now.axis[rightx]) == 0) t.carryx = 0;
    if (outofdead(now.axis[righty]) == 0) t.carryy = 0;
    t.last = now;
    return c;
}

std::vector<direction> letgo(tracker& t)
{
    std::vector<direction> out;
    for (int d = 0; d < directions; ++d)
        if (t.holding[d]) out.push_back(static_cast<direction>(d));
    t.holding.assign(directions, false);
    return out;
}

}  // namespace Pad
