// dungeondigest.h -- the fingerprint of a dungeon's level files
//
// Saves and demos are made for one dungeon: they name it by the digest of its
// level files, so that a rebuilt or another dungeon is told apart from the one
// they were made on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Digest {

// The level files level0, level1, ... of the dungeon in dir (counted as the
// game counts them: up to the first gap), each by its name, length and bytes,
// as 16 hex digits. Empty when there is no level0 or one cannot be read.
std::string dungeon(const std::string& dir);
// One level file folded into a dungeon's digest, from Digest::start for
// level0: what the loader uses to digest the very bytes it read.
std::uint64_t addlevel(std::uint64_t h, int index, const unsigned char* data, std::size_t size);

}  // namespace Digest
