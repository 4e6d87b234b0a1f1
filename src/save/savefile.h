// savefile.h -- where the game keeps its state between runs, and the name of each dungeon's files there
#pragma once

#include <cstddef>
#include <string>

namespace Savefile {

// $XDG_STATE_HOME/vesk, or $HOME/.local/state/vesk when that is unset, empty
// or relative; empty when neither can be used.
std::string folder(const char* xdgstatehome, const char* home);
// The name a dungeon's files take in the folder, from the dungeon's directory
// as the system names it (absolute, links resolved): its last part and the
// digest of the whole path, "Dungeon-0123456789abcdef", so that dungeons of
// one name in different places keep their own files.
std::string stem(const std::string& dungeondir);

}  // namespace Savefile
