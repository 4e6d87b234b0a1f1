// digest.cpp -- FNV-1a fingerprints of bytes and of a dungeon's level files
#include "main/digest.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "main/regularfile.h"

namespace Digest {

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
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

std::string dungeon(const std::string& dir)
{
    std::uint64_t h = start;
    std::vector<unsigned char> file;
    for (int i = 0;; ++i) {
        const std::string name = "level" + std::to_string(i);
        const std::string path = dir + "/" + name;
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) break;  // the first gap ends the dungeon, as for the game
        // The header's data length is 32 bits: nothing longer is a level file.
        if (!Regularfile::read(path, 20 + std::uint64_t{0xFFFFFFFFu}, file).empty()) return "";
        const std::string head = name + " " + std::to_string(file.size()) + "\n";
        h = bytes(head.data(), head.size(), h);
        h = bytes(file.data(), file.size(), h);
    }
    return h == start ? "" : hex(h);
}

}  // namespace Digest
