// levellist.h -- the levels a player has reached, and the titles the dungeon gives its levels
//
// The levels reached are kept in a small text file of their own beside the
// save, one "levelN" line each (N the level file's number, 0 first), since
// they outlive the save: a win or a loss removes the save, but what a player
// has reached stays reachable. The titles come from the dungeon's "titles"
// file, which `vesk-dungeon build` writes: "levelN TITLE" lines.
#pragma once

#include <algorithm>  // min
#include <cstdint>
#include <string>
#include <vector>

namespace Levellist {

// The highest level number a list may name (level0 is the first).
constexpr int maxlevel = 1000000;
// The longest list the reader takes: every level up to maxlevel once, as
// format writes it (12 MB). A longer file is no list of ours, and is refused
// before it is read.
constexpr std::uint64_t maxbytes = []() {
    std::uint64_t bytes = 0;  // "level", the digits and a newline, by the numbers of each length
    for (std::uint64_t from = 0, to = 10, digits = 1; from <= maxlevel; from = to, to *= 10, ++digits)
        bytes += (std::min<std::uint64_t>(to, maxlevel + 1) - from) * (6 + digits);
    return bytes;
}();

// The text of the levels-reached file.
std::string format(const std::vector<int>& reached);
// The levels of such a text, ascending, each once. False, with the problem in
// a few words, when a line is anything else.
bool parse(const std::string& text, std::vector<int>& reached, std::string& problem);
// Adds a level to the list (kept ascending, each once); says whether it was new.
bool add(std::vector<int>& reached, int level);

// One title per level of a dungeon of `levels` levels from the text of its
// titles file; "" where it names none. Lines it cannot use are passed over:
// a title is only a name.
std::vector<std::string> titles(const std::string& text, int levels);
// How the Levels menu shows level `level` (0 first): "3. The wall", or
// "Level 3" when it has no title.
std::string label(int level, const std::string& title);

}  // namespace Levellist
