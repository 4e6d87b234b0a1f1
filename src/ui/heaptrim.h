// heaptrim.h -- giving the frames' freed memory back to the system
//
// Mesa's software rasterizer allocates tens of megabytes of small blocks in a
// busy frame and frees them at its end; malloc keeps the freed pages, so the
// resident size climbs to the busiest frame seen so far. Trimming once the
// frames stop (a pause; redraws in a pause, for a resize or an expose) and now
// and then during play keeps it at what is in use.
#pragma once

namespace Heaptrim {

// Seconds of play between two trims.
constexpr double interval = 10.0;
// Seconds without a frame, in a pause, before the frames' memory is trimmed.
constexpr double settle = 0.2;

struct clock {
    double last = 0.0;      // the last trim, or the last paused tick: paused time is not play
    bool drawn = false;     // a frame was drawn since the last trim
    double lastdraw = 0.0;  // when
};

// A frame was drawn at `now` (seconds).
void drawn(clock& c, double now);

// Called on every timer tick with the pause state and the time in seconds.
// True after every `interval` seconds of play, and in a pause once no frame
// has been drawn for `settle` seconds since the last trim.
bool due(clock& c, bool paused, double now);

// Returns the malloc heap's free pages to the system (heaptrim_tk.cpp).
void trim();

}  // namespace Heaptrim
