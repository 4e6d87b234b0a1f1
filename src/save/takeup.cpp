// takeup.cpp -- the start of a run with what was kept: the levels reached, the save taken up
#include "save/takeup.h"

#include <unistd.h>

#include <cstdlib>

#include "base/regularfile.h"
#include "base/store.h"
#include "save/levellist.h"
#include "save/savefile.h"
#include "save/savegame.h"
#include "world/dungeondigest.h"

namespace Startup {

namespace {

// A level file's length bound, and some room for the lines around it.
constexpr std::uint64_t maxsave = 20 + std::uint64_t{0xFFFFFFFFu} + 4096;
constexpr std::uint64_t maxsmall = 64 * 1024;

std::string here()
{
    std::vector<char> buf(4096);
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (buf.size() > (1u << 20)) return "";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

// The one line for a file that cannot be used, after it has been moved aside.
std::string aside(const std::string& what, const std::string& path, const std::string& why, const std::string& then)
{
    std::string problem;
    const std::string to = Store::setaside(path, problem);
    if (to.empty()) return "vesk: " + what + " " + path + ": " + why + "; " + problem + ", and is not used";
    return "vesk: " + what + " " + path + ": " + why + "; moved to " + to + ", " + then;
}

}  // namespace

keeprec keepfor(const std::vector<levelrec>& levels, const char* xdgstatehome, const char* home,
                const std::function<void(const std::string&)>& say)
{
    return keepfor(levels, Digest::dungeon("."), xdgstatehome, home, say);
}

keeprec keepfor(const std::vector<levelrec>& levels, const std::string& dungeon, const char* xdgstatehome,
                const char* home, const std::function<void(const std::string&)>& say)
{
    keeprec k;
    const int n = static_cast<int>(levels.size());
    k.dungeon = dungeon;
    std::vector<unsigned char> bytes;
    std::string titles;
    if (Store::present("titles")) {
        const std::string why = Regularfile::read("titles", maxsmall, bytes);
        if (why.empty()) titles.assign(bytes.begin(), bytes.end());
        else say("vesk: the dungeon's titles: " + why + "; its levels go by their numbers");
    }
    k.titles = Levellist::titles(titles, n);
    const std::string folder = Savefile::folder(xdgstatehome, home);
    if (!folder.empty()) {
        const std::string stem = folder + "/" + Savefile::stem(here());
        k.savefile = stem + ".save";
        k.levelsfile = stem + ".levels";
    }
    if (!k.levelsfile.empty() && Store::present(k.levelsfile)) {
        std::string why = Regularfile::read(k.levelsfile, maxsmall, bytes);
        std::vector<int> reached;
        if (why.empty() && !Levellist::parse(std::string(bytes.begin(), bytes.end()), reached, why))
            why = "it cannot be read: " + why;
        if (why.empty()) {
            // A dungeon rebuilt shorter has fewer levels to offer.
            for (int l : reached)
                if (l < n) k.reached.push_back(l);
        } else {
            say(aside("levels reached", k.levelsfile, why, "the list starts again"));
        }
    }
    Levellist::add(k.reached, 0);
    return k;
}

bool takeup(keeprec& k, gamerec& g, bool use, const std::function<void(const std::string&)>& say)
{
    if (k.savefile.empty() || !Store::present(k.savefile)) return false;
    std::vector<unsigned char> bytes;
    std::string why = Regularfile::read(k.savefile, maxsave, bytes);
    saverec s;
    if (why.empty()) {
        try {
            s = Savegame::decode(bytes.data(), bytes.size());
            if (s.dungeon != k.dungeon) why = "it was made for another dungeon, or another build of this one";
            else if (s.current >= static_cast<int>(g.levels.size())) why = "its level is not one of this dungeon's";
        } catch (const Savegame::unreadable& e) {
            why = e.what();
        }
    }
    if (!why.empty()) {
        say(aside("save", k.savefile, why, "the game starts afresh"));
        return false;
    }
    if (!use) return false;  // a level was asked for: the save stays until this game replaces it
    Savegame::apply(std::move(s), std::move(g.levels), g);
    Levellist::add(k.reached, g.current);
    k.takenup = true;
    return true;
}

gamerec begin(const argsrec& a, keeprec& k, const std::function<void(const std::string&)>& say)
{
    std::string digest;
    gamerec g = newgame(a, say, &digest);
    const int level = g.current;
    if (a.mode != demomode::none) {
        k = {};
        k.off = true;
        return g;
    }
    k = keepfor(g.levels, digest, std::getenv("XDG_STATE_HOME"), std::getenv("HOME"), say);
    if (!takeup(k, g, a.level == 0, say) && a.level > 0) {
        k.unsaved = true;  // a game nobody has kept yet: kept on the way out
        if (const std::string line = Keep::reach(k, level); !line.empty()) say(line);
    }
    return g;
}

}  // namespace Startup
