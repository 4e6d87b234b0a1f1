// heaptrim.cpp -- when to give freed memory back
#include "ui/heaptrim.h"

namespace Heaptrim {

void drawn(clock& c, double now)
{
    c.drawn = true;
    c.lastdraw = now;
}

bool due(clock& c, bool paused, double now)
{
    // The wall clock may be set back: count from the new time.
    if (now < c.last) c.last = now;
    if (now < c.lastdraw) c.lastdraw = now;
    if (paused) {
        c.last = now;
        if (!c.drawn || now - c.lastdraw < settle) return false;
    } else if (now - c.last < interval) {
        return false;
    }
    c.last = now;
    c.drawn = false;
    return true;
}

}  // namespace Heaptrim
