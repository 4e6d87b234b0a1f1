// pads.h -- the gamepads plugged in, read through SDL's game-controller layer (pads_tk.cpp)
//
// No SDL window: only the game-controller and events subsystems, polled from
// the frame tick. A pad missing from SDL's controller database is read by its
// raw axes and buttons. With no pad, or no device access, nothing happens.
#pragma once

#include <vector>

#include "ui/pad.h"

namespace Pads {

struct padchanges {
    int id = 0;  // SDL's instance id, unique while the program runs
    Pad::changes changes;
};

// Opens SDL's controller layer; false, saying nothing, when it cannot.
bool open();
void close();
// Pads plugged in or out since the last call, and what each plugged one did
// over seconds; a pad pulled out lets go of everything it held.
std::vector<padchanges> poll(double seconds, double lookspeed = 1.0, bool invert = false,
                             const Bindings::table& binds = Bindings::defaults());
// Pause let go of every direction: held ones are pressed again at the next poll in play.
void forget();
// How many pads are open.
int count();

}  // namespace Pads
