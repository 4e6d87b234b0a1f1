// pad.cpp -- a gamepad's state into the player's actions: dead zones, the look curve, edges
#include "ui/pad.h"

#include <algorithm>
#include <cmath>

namespace Pad {

// Clamps the magnitude to 1, returns 0 inside the dead zone, then maps stickdead..1 onto 0..1 with
// the sign kept: with stickdead 0.25, -0.625 gives -(0.375 / 0.75) = -0.5.
double outofdead(double v)
{
    const double m = std::min(std::fabs(v), 1.0);
    if (m <= stickdead) return 0;
    return std::copysign((m - stickdead) / (1 - stickdead), v);
}

// Squared: half way over turns a quarter as fast, so aiming fine stays possible.
double curve(double v) { return std::copysign(v * v, v); }

// Tries the left stick's directions, then the triggers, then the button names; a name matching
// none of them is never held.
bool active(const padstate& s, const std::string& name)
{
    if (name.rfind("leftstick-", 0) == 0) {
        const double x = s.axis[leftx], y = s.axis[lefty];
        const double m = std::hypot(x, y);
        // The dead zone is tested on the whole deflection, so a stick pushed diagonally leaves it
        // as soon as it would straight.
        if (m <= stickdead) return false;
        // Eight sectors: a component counts from sin(22.5 degrees) of the whole.
        const double part = 0.38268343 * m;
        const std::string way = name.substr(10);
        // At 45 degrees each component is about 0.71 of the magnitude, so a diagonal holds two
        // directions; y grows downward, so up tests -y, and any suffix but up, down or left is
        // taken as right.
        return way == "up" ? -y >= part : way == "down" ? y >= part : way == "left" ? -x >= part : x >= part;
    }
    if (name == "lefttrigger") return s.axis[lefttrigger] > triggerpull;
    if (name == "righttrigger") return s.axis[righttrigger] > triggerpull;
    // Listed in Pad::button order, so index i reads s.button[i].
    static const char* const names[buttons] = {"a",
                                               "b",
                                               "x",
                                               "y",
                                               "back",
                                               "guide",
                                               "start",
                                               "leftstick",
                                               "rightstick",
                                               "leftshoulder",
                                               "rightshoulder",
                                               "dpad-up",
                                               "dpad-down",
                                               "dpad-left",
                                               "dpad-right"};
    for (int i = 0; i < buttons; ++i)
        if (name == names[i]) return s.button[i];
    return false;
}

// An action is held when any of its bindings with a non-empty pad input is active.
std::vector<bool> held(const padstate& s, const Bindings::table& binds)
{
    std::vector<bool> h(Bindings::actions, false);
    for (int act = 0; act < Bindings::actions; ++act)
        for (const Bindings::input& in : binds[act])
            if (!in.pad.empty() && active(s, in.pad)) h[act] = true;
    return h;
}

changes step(tracker& t, const padstate& now, double seconds, double lookspeed, bool invert,
             const Bindings::table& binds)
{
    changes c;
    // Directions are judged against t.holding, so after letgo clears it, a direction still held is
    // pressed again; fire, pause and full screen are judged against t.last, so holding them does
    // not retrigger.
    const std::vector<bool> h = held(now, binds), before = held(t.last, binds);
    for (int d = 0; d < directions; ++d) {
        if (h[d] && !t.holding[d]) c.pressed.push_back(static_cast<direction>(d));
        if (!h[d] && t.holding[d]) c.released.push_back(static_cast<direction>(d));
        t.holding[d] = h[d];
    }
    c.fire = h[Bindings::fire] && !before[Bindings::fire];
    c.start = h[Bindings::pause] && !before[Bindings::pause];
    c.a = now.button[a] && !t.last.button[a];
    c.fullscreen = h[Bindings::fullscreen] && !before[Bindings::fullscreen];
    for (int i = 0; i < Bindings::padinputs; ++i)
        if (active(now, Bindings::padnames[i]) && !active(t.last, Bindings::padnames[i]))
            c.inputs.push_back(Bindings::padnames[i]);
    // A long tick (a stall) turns no further than a tenth of a second would.
    const double secs = std::clamp(seconds, 0.0, 0.1);
    // Full stick over a 0.016 s tick at look speed 1 adds 16 pixels; at 0.625 it is 0.5 past the
    // dead zone, squared to 0.25, so 250 pixels a second and 4 a tick.
    t.carryx += curve(outofdead(now.axis[rightx])) * fullspeed * lookspeed * secs;
    t.carryy += curve(outofdead(now.axis[righty])) * fullspeed * lookspeed * secs * (invert ? -1 : 1);
    // trunc rounds toward zero, so a carry of -2.7 turns -2 now and keeps -0.7 for later.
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

// Only the directions are cleared; t.last stays as it was.
std::vector<direction> letgo(tracker& t)
{
    std::vector<direction> out;
    for (int d = 0; d < directions; ++d)
        if (t.holding[d]) out.push_back(static_cast<direction>(d));
    t.holding.assign(directions, false);
    return out;
}

}  // namespace Pad
