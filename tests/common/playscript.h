// playscript.h -- a level file with a script of play after it, played frame by frame with the soak's checks
//
// The bytes: a level file (its header says where it ends), then the script,
// one operation per frame for up to `frames` frames; once the script is used
// up, frames go on with no input and the last frame time. An operation byte b:
//   b % 8 == 0  press key b / 8 % 5 (up, down, left, right, jump)
//   b % 8 == 1  release that key
//   b % 8 == 2  pointer move by the next two bytes (signed pixels, x then y)
//   b % 8 == 3  a shot
//   b % 8 == 4  frame time from a table (b / 8 % 8): 1e-6 s up to 2 s
//   b % 8 == 5  frame time from the next two bytes, in (0, 2] s
//   otherwise   a frame with no input
// Used by the play fuzzer and by the test that replays its findings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "main/game.h"

namespace Playscript {

constexpr int frames = 300;

// How many of the bytes belong to the level file: what its header announces,
// bounded by what there is.
std::size_t levelsize(const std::uint8_t* data, std::size_t size);

// Plays `level` (read from the level file `file`, which a won or lost game
// reads again) through Game::step, checking the soak's invariants on the level
// as read and after every frame. Returns the first fault, or "" when all held;
// the game as it ended goes to *end when given.
std::string play(levelrec level, const std::uint8_t* file, std::size_t filesize, const std::uint8_t* script,
                 std::size_t scriptsize, gamerec* end = nullptr);

}  // namespace Playscript
