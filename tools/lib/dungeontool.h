// dungeontool.h -- the commands of vesk-dungeon, one file each
#pragma once

#include <string>
#include <vector>

#include "soundrecipe.h"
#include "world/level.h"

namespace dungeontool {
// Each takes the arguments after the command name and returns the exit status.
int cmd_check(const std::vector<std::string>& args);
int cmd_dump(const std::vector<std::string>& args);
int cmd_build(const std::vector<std::string>& args);
int cmd_map(const std::vector<std::string>& args);
int cmd_icon(const std::vector<std::string>& args);
int cmd_solve(const std::vector<std::string>& args);
int cmd_new(const std::vector<std::string>& args);
int cmd_sounds(const std::vector<std::string>& args);

// The recipes of the game's sounds: the bundled ones, those of SRCDIR/sounds.txt
// (when there is one) taking their places by name. Throws Soundrecipe::error,
// also for a recipe of a sound the game does not play.
std::vector<Soundrecipe::reciperec> soundrecipes(const std::string& srcdir);

// A level from a .lvl source (compiled, then read back as the game reads a
// file) or from a built level file. Throws with the reason.
levelrec loadlevel(const std::string& path);
}  // namespace dungeontool
