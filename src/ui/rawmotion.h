// rawmotion.h -- the player's own pointer moves from XInput2 raw motion, which warps never make
#pragma once

#include <functional>

namespace Rawmotion {

// Counts the master pointer's raw motion from now on: moved(dx, dy) gets whole pixels
// of pointer travel (the accelerated values, before the screen edge or a confine stops
// the pointer), one call per batch of events read. Returns false, counting nothing,
// when the server has no XInput2 2.2, when a pointing device of the master pointer
// reports absolute positions, or when VESK_NO_RAWMOTION is set (tests of the other way).
bool start(std::function<void(int dx, int dy)> moved);
// Stops counting and drops whatever is still queued. Does nothing unless start
// returned true.
void stop();

}  // namespace Rawmotion
