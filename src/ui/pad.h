// pad.h -- what a gamepad's sticks, trigger and buttons do to the player, standard library only
//
// The SDL side (pads_tk.cpp) reads each pad into a padstate every tick; step
// compares it with the pad's last one and says what changed: directions
// pressed or let go (numbered as Bindings::action's first five), a shot, Start
// or A pressed, and how far to turn, in the pointer's pixels.
#pragma once

#include <vector>

namespace Pad {

enum axis { leftx, lefty, rightx, righty, lefttrigger, righttrigger, axes };  // SDL's order
enum button { a, start, buttons };
enum direction { forward, back, left, right, jump, directions };

struct padstate {
    double axis[axes] = {};  // sticks -1..1 (y down), triggers 0..1
    bool button[buttons] = {};
};

constexpr double stickdead = 0.25;    // a stick at rest may read this far off centre
constexpr double triggerpull = 0.5;   // a trigger fires once pulled past half way
constexpr double fullspeed = 1000.0;  // pointer pixels a second, right stick fully over

// A stick's axis past the dead zone, rescaled so it starts again from 0.
double outofdead(double v);
// The look curve: small deflections turn slowly, full ones fast (0..1 kept in 0..1, sign kept).
double curve(double v);

// Which directions the pad holds: the left stick by its eight sectors, A for jump.
std::vector<bool> held(const padstate& s);

struct tracker {
    padstate last;
    std::vector<bool> holding = std::vector<bool>(directions, false);
    double carryx = 0, carryy = 0;  // the parts of a pixel not yet turned
};

struct changes {
    std::vector<direction> pressed, released;
    bool fire = false;   // the trigger newly pulled
    bool start = false;  // Start newly pressed
    bool a = false;      // A newly pressed
    int turnx = 0, turny = 0;
};

// One tick of seconds: look speed multiplies fullspeed; invert turns the stick's up into looking down.
changes step(tracker& t, const padstate& now, double seconds, double lookspeed = 1.0, bool invert = false);
// The pad is gone, or play paused: every direction it held is let go.
std::vector<direction> letgo(tracker& t);

}  // namespace Pad
