// savegame.h -- a game in progress as bytes, and back: what a save holds, exactly
//
// A save holds the current level's whole state in the level encoding (written
// by Levelwriter, read back by the game's own reader with all its checks), the
// player's record, the level number, the guards' random draws so far and what
// the steady pace has waiting, so that a game carried on from it goes on
// exactly as the unbroken one would. Levels not reached yet are not in it:
// they come from the dungeon, as in any game.
//
// The bytes are text lines, the level file, and a last line:
//   vesk save 1
//   dungeon D        the dungeon it was made on (Digest::dungeon)
//   level N          the current level, 0 first
//   draws N          Badguy::draws() when it was made
//   player ...       17 fields of veskrec in their order (box x y z hx hy hz,
//                    vx vy vz, movestate, jumping, heading, pitch, sensitivity,
//                    chances, charge, charges)
//   pace S L X Y Z   steady (0 or 1), leftover, the position before the last step
//   times T F W C B K U G H  the level's count (gamerec::times): steps, shots
//                    fired, shots that swung matter, caught, bribes, charges,
//                    untimed (0 or 1), the game's steps before it, whole game
//                    (0 or 1). Optional: a save without it goes on untimed
//   data N           N bytes of level file follow, then a newline
//   check H          Digest::bytes of everything before this line
// Every double is the 16 hex digits of its bits, so it comes back bit for bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "main/game.h"

struct saverec {
    std::string dungeon;      // Digest::dungeon of the dungeon it was made on
    int current = 0;
    std::uint64_t draws = 0;  // the guards' random draws made so far
    veskrec vesk;
    pacerec pace;             // played is not kept: it belongs to the last tick only
    timesrec times;           // the last level won is not kept: its box has been shown
    levelrec level;           // the current level as it stood
};

namespace Savegame {

// A save that cannot be used; the message says why in a few words.
struct unreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr const char* firstline = "vesk save 1";
// Carrying on puts the guards' generator where it stood (Badguy::setdraws),
// which takes time in proportion: about 1.3 s for 10^8 draws here. Play on the
// bundled dungeon draws some 23 a second, so the bound is thousands of hours
// of play carried on from save to save, and a save claiming more would hold the
// start for longer than anyone waits.
constexpr std::uint64_t maxdraws = 500000000ull;
// A count of steps no play reaches: some 63 years of 20 ms steps.
constexpr std::uint64_t maxsteps = 100000000000ull;

// The longest save a game on these levels (a dungeon's, fresh) can make: its
// text lines at their longest and the longest level file any of them can
// become (Levelwriter::longest). Anything longer is no save of the dungeon,
// and is refused before it is read.
std::uint64_t longest(const std::vector<levelrec>& levels);

std::vector<unsigned char> encode(const gamerec& g, const std::string& dungeon);
// Reads and checks a save: the level by the level reader's rules, the player
// and the pace within what play leaves. Throws unreadable.
saverec decode(const unsigned char* data, std::size_t size);
// Puts the saved game into g: the dungeon's fresh levels with the saved one in
// place of the current, the player, the pace, and the guards' generator where
// it stood. g.time is left alone. Throws unreadable when the level number is
// not one of the dungeon's.
void apply(saverec s, std::vector<levelrec> levels, gamerec& g);

}  // namespace Savegame
