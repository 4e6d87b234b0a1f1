// cmd_new.cpp -- vesk-dungeon new NAME: a small level source to start from, one that build, check and solve
// accept
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/regularfile.h"
#include "dungeontool.h"

namespace fs = std::filesystem;

namespace dungeontool {

namespace {

// A room with nine charges, and the teleporter up on a block that only a jump
// from the step reaches: every part an author needs, and winnable as it is.
const char* const body = R"(size 10 5 8
heading 90            ; Vesk starts facing +x (0 faces -z, 180 +z, 270 -x)
layer 0 fill #        ; the floor: every cell stone
layer 1               ; '@' the start, 'c' charges, 's' a step, 'B' a block
##########
#@.......#
#..c.c.c.#
#........#
#..c.c.c.#
#......sB#
#..c.c.cB#
##########
layer 2               ; 't' the teleporter, on the block
##########
#........#
#........#
#........#
#........#
#.......t#
#........#
##########
layer 3               ; room to jump
##########
#........#
#........#
#........#
#........#
#........#
#........#
##########
layer 4 fill B        ; the ceiling, of blocks
)";

// "1-first" is titled "first": the number only orders the levels.
std::string titleof(const fs::path& file)
{
    std::string s = file.stem().string();
    size_t i = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (i > 0 && i + 1 < s.size() && s[i] == '-') s.erase(0, i + 1);
    return s;
}

}  // namespace

int cmd_new(const std::vector<std::string>& args)
{
    if (args.size() != 1 || args[0].empty()) {
        std::fprintf(stderr, "usage: vesk-dungeon new NAME   (writes NAME.lvl, a level to start from)\n");
        return 2;
    }
    fs::path file = args[0];
    if (file.extension() != ".lvl") file += ".lvl";
    if (fs::exists(file)) {
        std::fprintf(stderr, "vesk-dungeon new: %s already exists; not overwritten\n", file.string().c_str());
        return 1;
    }
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    const std::string text = "; " + titleof(file) +
                             ": a level made by vesk-dungeon new; docs/levels.md tells how to change it.\n"
                             "; Nine charges open the teleporter; jump onto the step, then onto the block.\n"
                             "title " + titleof(file) + "\n" + body;
    if (const std::string why = Regularfile::write(file.string(), text.data(), text.size()); !why.empty()) {
        std::fprintf(stderr, "vesk-dungeon new: cannot write %s: %s\n", file.string().c_str(), why.c_str());
        return 1;
    }
    std::printf("%s: a room of 10 x 5 x 8 with nine charges, a step and a teleporter\n",
                file.string().c_str());
    return 0;
}

}  // namespace dungeontool
