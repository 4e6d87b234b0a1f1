// digest.h -- a short fingerprint of bytes, and of a dungeon's level files
//
// Saves (and later demos) are made for one dungeon: they name it by the
// digest of its level files, so that a rebuilt or another dungeon is told
// apart from the one they were made on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Digest {

constexpr std::uint64_t start = 0xcbf29ce484222325ull;

// FNV-1a over 64 bits, going on from `from`: a change of any one byte always
// changes it. It guards against accidents (a damaged file, another dungeon),
// not against a file made on purpose to collide.
std::uint64_t bytes(const void* data, std::size_t size, std::uint64_t from = start);
// 16 lower-case hex digits.
std::string hex(std::uint64_t v);

// The level files level0, level1, ... of the dungeon in dir (counted as the
// game counts them: up to the first gap), each by its name, length and bytes,
// as 16 hex digits. Empty when there is no level0 or one cannot be read.
std::string dungeon(const std::string& dir);

}  // namespace Digest
