// savefile.cpp -- where the game keeps its state between runs
#include "save/savefile.h"

#include <cctype>  // isalnum
#include <cstdio>
#include <filesystem>

#include "base/digest.h"

namespace fs = std::filesystem;

namespace Savefile {

std::string folder(const char* xdgstatehome, const char* home)
{
    if (xdgstatehome && xdgstatehome[0] == '/') return std::string(xdgstatehome) + "/vesk";
    if (home && home[0] == '/') return std::string(home) + "/.local/state/vesk";
    return "";
}

std::string stem(const std::string& dungeondir)
{
    std::string last = fs::path(dungeondir).filename().string();
    if (last.empty()) last = fs::path(dungeondir).parent_path().filename().string();
    // Only what any file system and any shell take as it is.
    std::string name;
    for (char c : last.substr(0, 40))
        name += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.') ? c : '_';
    if (name.empty() || name[0] == '.') name = "dungeon" + name;
    return name + "-" + Digest::hex(Digest::bytes(dungeondir.data(), dungeondir.size()));
}

}  // namespace Savefile
