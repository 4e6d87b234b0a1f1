// recentre.cpp -- keeping the captured pointer at the window centre
#include "ui/recentre.h"

namespace Recentre {

namespace {

// Past this many misses in a row the target is taken to be out of reach, and
// landings stop sending the pointer back (a player's move still does).
constexpr int maxmisses = 2;

}  // namespace

void forget(pointerstate& s)
{
    s.seen = false;
    s.misses = 0;
}

void warped(pointerstate& s, int x, int y, unsigned long serial)
{
    s.warping = true;
    s.warpserial = serial;
    s.warpx = x;
    s.warpy = y;
}

// Motion is counted from where the pointer was last seen, not from the centre:
// a warp that cannot reach the centre (the window partly off the screen, or
// shrunk under a centre taken earlier) then turns nothing, instead of turning
// the same distance again at every warp. The server may merge the warp's own
// motion with the player's moves that follow it: that landing counts from the
// target, and the pointer, still off the centre, is sent back again. The first
// landing after a start or a resize only takes a reference. Moves are counted on the
// screen: a window manager may move the window under a still pointer (weston's does
// after full screen, with no configure event of ours), which moves nobody's hand.
step motion(pointerstate& s, int x, int y, int ox, int oy, unsigned long serial, int tx, int ty)
{
    step r;
    const bool seen = s.seen;
    s.seen = true;
    const int sx = x + ox, sy = y + oy;
    if (s.warping && serial >= s.warpserial) {
        s.warping = false;
        s.lastx = sx;
        s.lasty = sy;
        if (x == s.warpx && y == s.warpy) {
            s.misses = 0;
            return r;
        }
        if (seen) r = {true, x - s.warpx, y - s.warpy, false};
        if ((x != tx || y != ty) && s.misses < maxmisses) {
            ++s.misses;
            r.warp = true;
        }
        return r;
    }
    if (seen && (sx != s.lastx || sy != s.lasty)) r = {true, sx - s.lastx, sy - s.lasty, false};
    s.lastx = sx;
    s.lasty = sy;
    r.warp = !s.warping && (x != tx || y != ty);
    return r;
}

}  // namespace Recentre
