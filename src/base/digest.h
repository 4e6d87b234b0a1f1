// digest.h -- a short fingerprint of bytes, and 64 bits as hex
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

}  // namespace Digest
