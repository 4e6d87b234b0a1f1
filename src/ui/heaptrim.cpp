// heaptrim.cpp -- when to give freed memory back
#include "ui/heaptrim.h"

namespace Heaptrim {

bool due(clock& c, bool paused, double now)
{
    const bool pausing = paused && !c.paused;
    c.paused = paused;
    // Only play frees what a trim returns: a pause holds the clock. The clock
    // is the wall clock, which may be set back.
    if (paused || now - c.last >= interval || now < c.last) {
        c.last = now;
        return pausing || !paused;
    }
    return false;
}

}  // namespace Heaptrim
