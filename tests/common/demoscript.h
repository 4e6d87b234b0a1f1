// demoscript.h -- any bytes as a demo: refused by the reader, or played on a small dungeon with the soak's checks
//
// Used by the demo fuzzer and by the test that replays its findings. The dungeon
// (two rooms: a guard, charges, a bribe, a teleporter, a step and bars) is
// written once into a scratch directory, since a win, a loss and a Reset read
// the level files again as the game does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Demoscript {

// The dungeon's directory, written on first use.
const std::string& dungeon();

// Reads the bytes as a demo. A demo the reader refuses is fine ("" back); one
// it takes is played tick by tick through Demo::playtick on the dungeon
// (whatever its digest says: the reader's checks are what is fuzzed), and the
// soak's invariants must hold after every tick. Returns "" or the first fault.
// Runs in the dungeon's directory and goes back where it was.
std::string play(const std::uint8_t* data, std::size_t size);

}  // namespace Demoscript
