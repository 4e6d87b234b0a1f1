// sounds.h -- the game's sounds by name: what the dungeon tool makes and the game plays
#pragma once

#include <string>

namespace Sound {

// Each is the file "Data/" + name + ".wav" of the dungeon.
enum soundname : int {
    shot,        // a cube swinging out of reality
    wasted,      // a shot that swung nothing out
    matterback,  // matter swinging back in
    charge,      // a teleporter charge taken
    ninth,       // the ninth charge: the teleporter is open
    bribe,
    teleport,
    footstep,
    land,
    jump,
    guard,       // a guard's loop
    caught,
    levelwon,
    gamewon,
    gamelost,
    soundcount
};

// The file name's stem of a sound, "shot" for shot.
const char* name(soundname s);
// The sound of a stem, or soundcount when no sound has it.
soundname byname(const std::string& stem);
// Whether a sound is played over and over (the guards' loop).
bool looped(soundname s);

}  // namespace Sound
