// savefile.h -- where the game keeps its state between runs, and writing it so that nothing is ever half there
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

// Whether anything at all is at path (a file, a directory, a pipe, a broken link).
bool present(const std::string& path);
// Writes the bytes as the whole file at path: to path + ".new", synced to the
// disk, renamed over path, and the folder synced, so that whatever stops the
// program on the way leaves the old file or the new one, whole. Makes the
// folder when it is missing. Returns "" or the problem in a few words.
std::string store(const std::string& path, const void* data, std::size_t size);
// Moves whatever is at path (a file or anything else) to the first free name
// of path + ".aside-1", ".aside-2", ..., never over anything. Returns that
// name, or "" with the problem in `problem`.
std::string setaside(const std::string& path, std::string& problem);
// Removes the regular file at path; nothing there is no problem, anything
// else there is left alone. Returns "" or the problem.
std::string remove(const std::string& path);

}  // namespace Savefile
