// mouse.h -- capturing the pointer in game mode: motion turns, buttons do what they are bound to
#pragma once

#include <functional>

namespace Mouse {

// Grabs the pointer with a blank cursor, puts it at the window centre and binds
// pointer motion and button presses on the main window: each move of the
// player's pointer by (dx, dy) pixels calls move(dx, dy), a motion away from the
// centre warps the pointer back; a button pressed or let go (never the wheel's)
// calls button(press, number, time stamp). The moves are the
// XInput2 raw motion of relative devices where the server has it, else (and once an
// absolute device moves) the pointer's motion events, counted on the screen.
void game_mode_on(std::function<void(int dx, int dy)> move,
                  std::function<void(bool press, int button, unsigned long time)> button);
// Releases the pointer and binds motion and button presses to nothing.
// Does nothing unless game_mode_on is in force.
void game_mode_off();

}  // namespace Mouse
