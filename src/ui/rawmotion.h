// rawmotion.h -- the player's own pointer moves from XInput2 raw motion, which warps never make
#pragma once

#include <functional>

namespace Rawmotion {

// Counts the master pointer's raw motion from now on: moved(dx, dy) gets whole pixels
// of pointer travel (the accelerated values, before the screen edge or a confine stops
// the pointer), one call per batch of events read. Each event is judged by the device it
// came from: a device with absolute axes (a tablet, a virtual machine's pointer, Xwayland's
// own "xwayland-pointer") reports positions, not moves, so its events are not counted.
// If such a device moves in game mode, counting stops and refused is called: from then
// on only the pointer's motion events can tell the moves (the move that showed it may be
// lost). Returns false, counting nothing, when the server has no XInput2 2.2 or when
// VESK_NO_RAWMOTION is set (tests of the other way).
bool start(std::function<void(int dx, int dy)> moved, std::function<void()> refused);
// Stops counting and drops whatever is still queued. Does nothing unless counting.
void stop();

}  // namespace Rawmotion
