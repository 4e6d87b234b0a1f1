// recentre.h -- keeping the captured pointer at the window centre: which motion
// events are the player's, and when to warp the pointer back
#pragma once

namespace Recentre {

// Events carry the serial of the last request the server had done; the first one
// at or past a warp's own comes after the warp put the pointer on its target.
struct pointerstate {
    bool seen = false;         // lastx, lasty hold a position
    int lastx = 0, lasty = 0;  // on the screen, not in the window, which the window manager may move
    bool warping = false;  // a warp is on its way
    unsigned long warpserial = 0;
    int warpx = 0, warpy = 0;  // its target
    int misses = 0;            // warps in a row that landed off their target
};

// What a motion event asks for: a move of the player's pointer, a warp, or both.
struct step {
    bool moved = false;
    int dx = 0, dy = 0;
    bool warp = false;
};

// Forget where the pointer was (game mode begins, the window was resized).
void forget(pointerstate& s);
// A warp to (x, y) went out as the request numbered serial.
void warped(pointerstate& s, int x, int y, unsigned long serial);
// A motion event at (x, y) of the window, whose corner was at (ox, oy) on the screen
// then, with the given serial; (tx, ty) is where in the window the pointer belongs now.
step motion(pointerstate& s, int x, int y, int ox, int oy, unsigned long serial, int tx, int ty);

}  // namespace Recentre
