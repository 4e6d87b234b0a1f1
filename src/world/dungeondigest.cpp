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
        const std::string head = name + " " + std::to_string(file.size()) + "\n";
        h = bytes(head.data(), head.size(), h);
        h = bytes(file.data(), file.size(), h);
    }
    return h == start ? "" : hex(h);
}

}  // namespace Digest
