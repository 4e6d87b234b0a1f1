// pad.h -- what a gamepad's sticks, trigger and buttons do to the player, standard library only
//
// The SDL side (pads_tk.cpp) reads each pad into a padstate every tick; step
// compares it with the pad's last one and says what changed: directions
// pressed or let go (numbered as Bindings::action's first five), a shot, Start
// or A pressed, and how far to turn, in the pointer's pixels.
#pragma once

#include <string>
#include <vector>

#include "ui/bindings.h"

namespace Pad {

enum axis { leftx, lefty, rightx, righty, lefttrigger, righttrigger, axes };  // SDL's order
enum button {                                                                 // SDL's game-controller order
    a,
    b,
    x,
    y,
    backbutton,
    guide,
    start,
    leftstick,
    rightstick,
    leftshoulder,
    rightshoulder,
    dpadup,
    dpaddown,
    dpadleft,
    dpadright,
    buttons
};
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

// Whether a bind line's pad input ("leftstick-up", "a", ...) is held: the left
// stick's directions by its eight sectors, a trigger past triggerpull.
bool active(const padstate& s, const std::string& name);
// Which actions the pad holds through the bindings' pad inputs (Bindings::action order).
std::vector<bool> held(const padstate& s, const Bindings::table& binds = Bindings::defaults());

struct tracker {
    padstate last;
    std::vector<bool> holding = std::vector<bool>(directions, false);  // the walking and jumping
    double carryx = 0, carryy = 0;                                     // the parts of a pixel not yet turned
};

struct changes {
    std::vector<direction> pressed, released;
    bool fire = false;   // fire's input newly held (the trigger pulled)
    bool start = false;  // pause's input newly held (Start)
    bool a = false;      // A newly pressed, whatever it is bound to: it closes boxes and starts
    bool fullscreen = false;          // full screen's input newly held
    std::vector<std::string> inputs;  // the pad's inputs newly held (Bindings::padnames), to bind
    int turnx = 0, turny = 0;
};

// One tick of seconds: look speed multiplies fullspeed; invert turns the stick's up into looking down.
changes step(tracker& t, const padstate& now, double seconds, double lookspeed = 1.0, bool invert = false,
             const Bindings::table& binds = Bindings::defaults());
// The pad is gone, or play paused: every direction it held is let go (fire and
// pause still count only when newly held, so Start held through a pause does not resume).
std::vector<direction> letgo(tracker& t);

}  // namespace Pad
