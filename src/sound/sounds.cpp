// sounds.cpp -- the names of the game's sounds
#include "sound/sounds.h"

namespace Sound {

namespace {

// Indexed by the soundname's value, so the order here must follow the enum's; each entry is also
// the file stem byname compares against.
const char* const names[soundcount] = {
    "shot", "wasted", "matterback", "charge", "ninth", "bribe", "teleport", "footstep",
    "land", "jump", "guard", "caught", "levelwon", "gamewon", "gamelost",
};

}  // namespace

// A value outside the enum, soundcount among them, gives the empty string.
const char* name(soundname s) { return s >= 0 && s < soundcount ? names[s] : ""; }

soundname byname(const std::string& stem)
{
    // An exact, case-sensitive match against each stem in turn.
    for (int i = 0; i < soundcount; ++i)
        if (stem == names[i]) return static_cast<soundname>(i);
    return soundcount;
}

// Only the guard's sound loops.
bool looped(soundname s) { return s == guard; }

}  // namespace Sound
