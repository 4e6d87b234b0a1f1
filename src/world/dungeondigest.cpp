// dungeondigest.cpp -- the fingerprint of a dungeon's level files
#include "world/dungeondigest.h"

#include <sys/stat.h>

#include <vector>

#include "base/digest.h"
#include "base/regularfile.h"

namespace Digest {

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
        h = addlevel(h, i, file.data(), file.size());
    }
    return h == start ? "" : hex(h);
}

std::uint64_t addlevel(std::uint64_t h, int index, const unsigned char* data, std::size_t size)
{
    const std::string head = "level" + std::to_string(index) + " " + std::to_string(size) + "\n";
    return bytes(data, size, bytes(head.data(), head.size(), h));
}

}  // namespace Digest
