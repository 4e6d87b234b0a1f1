// store.h -- files written whole or not at all, set aside under another name, or removed
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace Store {

// A lock held by this process while any copy of it lives, and by nobody once
// the process ends, however it ends (flock on a file of its own).
using lock = std::shared_ptr<const int>;
// Takes the lock at path, making the file (and its folder) when missing.
// Returns it, or an empty one with why in `problem`: "held" when another
// process holds it.
lock take(const std::string& path, std::string& problem);

// Whether anything at all is at path (a file, a directory, a pipe, a broken link).
bool present(const std::string& path);
// Writes the bytes as the whole file at path: to path + ".new", synced to the
// disk, renamed over path, and the folder synced, so that whatever stops the
// program on the way leaves the old file or the new one, whole. Makes the
// folder when it is missing. The new file is made new: never through a link
// or into a file put there (a regular file left there by a crash goes first;
// anything else there is left alone and refused). Returns "" or the problem
// in a few words.
std::string write(const std::string& path, const void* data, std::size_t size);
// Moves whatever is at path (a file or anything else) to the first free name
// of path + ".aside-1", ".aside-2", ..., never over anything. Returns that
// name, or "" with the problem in `problem`.
std::string setaside(const std::string& path, std::string& problem);
// Removes the regular file at path; nothing there is no problem, anything
// else there is left alone. Returns "" or the problem.
std::string remove(const std::string& path);

}  // namespace Store
