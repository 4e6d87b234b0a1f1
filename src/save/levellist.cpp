// levellist.cpp -- the levels-reached file's text, and the dungeon's level titles
#include "save/levellist.h"

#include <algorithm>  // lower_bound

#include "base/tr.h"

namespace Levellist {

namespace {

// "levelN" with N a number without leading zeros, as the level files are named; -1 otherwise.
int levelnumber(const std::string& word)
{
    if (word.size() < 6 || word.size() > 12 || word.compare(0, 5, "level") != 0) return -1;
    const std::string n = word.substr(5);
    if (n.find_first_not_of("0123456789") != std::string::npos || (n.size() > 1 && n[0] == '0')) return -1;
    const long v = std::stol(n);
    return v <= maxlevel ? static_cast<int>(v) : -1;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        out.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    return out;
}

// A title as a menu can show it: no control characters, at most 100 bytes
// (the bundled ones reach 78), not cut inside a UTF-8 character.
std::string clean(const std::string& s)
{
    std::string out;
    for (unsigned char c : s)
        if (c >= 0x20 && c != 0x7f) out += static_cast<char>(c);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (out.size() > 100) {
        std::size_t cut = 100;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out;
}

}  // namespace

std::string format(const std::vector<int>& reached)
{
    std::string t;
    for (int l : reached) t += "level" + std::to_string(l) + "\n";
    return t;
}

bool parse(const std::string& text, std::vector<int>& reached, std::string& problem)
{
    std::vector<int> got;
    int no = 0;
    for (const std::string& line : lines(text)) {
        ++no;
        const int l = levelnumber(line);
        if (l < 0) {
            problem = Tr::format(_("line %d is not a level"), no);
            return false;
        }
        add(got, l);
    }
    reached = std::move(got);
    return true;
}

bool add(std::vector<int>& reached, int level)
{
    auto at = std::lower_bound(reached.begin(), reached.end(), level);
    if (at != reached.end() && *at == level) return false;
    reached.insert(at, level);
    return true;
}

std::vector<std::string> titles(const std::string& text, int levels)
{
    std::vector<std::string> out(static_cast<std::size_t>(std::max(0, levels)));
    for (const std::string& line : lines(text)) {
        const std::size_t sp = line.find(' ');
        if (sp == std::string::npos) continue;
        const int l = levelnumber(line.substr(0, sp));
        if (l >= 0 && l < levels) out[static_cast<std::size_t>(l)] = clean(line.substr(sp + 1));
    }
    return out;
}

std::string label(int level, const std::string& title)
{
    const std::string n = std::to_string(level + 1);
    // The title is the level author's and stays as written.
    return title.empty() ? Tr::format(_("Level %s"), n.c_str()) : n + ". " + title;
}

}  // namespace Levellist
