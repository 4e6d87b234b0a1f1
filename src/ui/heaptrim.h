// heaptrim.h -- giving the frames' freed memory back to the system
//
// Mesa's software rasterizer allocates tens of megabytes of small blocks in a
// busy frame and frees them at its end; malloc keeps the freed pages, so the
// resident size climbs to the busiest frame seen so far. Trimming when play
// pauses, and now and then during play, keeps it at what is in use.
#pragma once

namespace Heaptrim {

// Seconds of play between two trims.
constexpr double interval = 10.0;

struct clock {
    bool paused = false;  // as seen by the last call to due()
    double last = 0.0;    // time of the last trim
};

// Called on every timer tick with the pause state and the time in seconds:
// true once as play pauses (the game starts paused), and after every
// `interval` seconds of play; time spent paused does not count.
bool due(clock& c, bool paused, double now);

// Returns the malloc heap's free pages to the system (heaptrim_tk.cpp).
void trim();

}  // namespace Heaptrim
