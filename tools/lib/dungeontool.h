// dungeontool.h -- the commands of vesk-dungeon, one file each
#pragma once

#include <string>
#include <vector>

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

// A level from a .lvl source (compiled, then read back as the game reads a
// file) or from a built level file. Throws with the reason.
levelrec loadlevel(const std::string& path);
}  // namespace dungeontool
