// digest.cpp -- FNV-1a fingerprints of bytes, and hex
#include "base/digest.h"

#include <cstdio>

namespace Digest {

// Each byte is XORed in and the whole is then multiplied by the 64-bit FNV prime; a result passed
// back as from carries one fingerprint across several buffers.
std::uint64_t bytes(const void* data, std::size_t size, std::uint64_t from)
{
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t h = from;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string hex(std::uint64_t v)
{
    // Sixteen digits and the terminating null.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace Digest
