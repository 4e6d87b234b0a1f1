// takeup.cpp -- the start of a run with what was kept: the levels reached, the save taken up
#include "save/takeup.h"

#include <unistd.h>

#include <cstdlib>
#include <new>  // bad_alloc

#include "base/regularfile.h"
#include "base/store.h"
#include "base/tr.h"
#include "save/bests.h"
#include "save/levellist.h"
#include "save/savefile.h"
#include "save/savegame.h"
#include "world/dungeondigest.h"

namespace Startup {

namespace {

constexpr std::uint64_t maxtitles = 64 * 1024;

// A file read whole: "" or why it cannot be used. Out of memory is one more
// reason, never the end of the game (a kept file that always ends the start
// would lock the player out).
template <class Use>
std::string readwhole(const std::string& path, std::uint64_t maxbytes, Use use)
{
    try {
        std::vector<unsigned char> bytes;
        const std::string why = Regularfile::read(path, maxbytes, bytes);
        return why.empty() ? use(bytes) : why;
    } catch (const std::bad_alloc&) {
        return "there is not memory enough to read it";
    }
}

std::string here()
{
    std::vector<char> buf(4096);
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (buf.size() > (1u << 20)) return "";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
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
    std::string titles;
    if (Store::present("titles")) {
        const std::string why = readwhole("titles", maxtitles, [&](const std::vector<unsigned char>& bytes) {
            titles.assign(bytes.begin(), bytes.end());
            return std::string();
        });
        if (!why.empty())
            say(Tr::format(_("vesk: the dungeon's titles: %s; its levels go by their numbers"), why.c_str()));
    }
    k.titles = Levellist::titles(titles, n);
    const std::string folder = Savefile::folder(xdgstatehome, home);
    if (!folder.empty()) {
        const std::string stem = folder + "/" + Savefile::stem(here());
        k.savefile = stem + ".save";
        k.levelsfile = stem + ".levels";
        k.recordsfile = stem + ".records";
        // One game keeps a dungeon at a time; a second one on it would write
        // over what the first keeps. It plays, and keeps nothing.
        std::string problem;
        k.lock = Store::take(stem + ".lock", problem);
        if (problem == "held") {
            k.off = k.elsewhere = true;
            say(_(
                "vesk: another game on this dungeon is keeping it; this one plays without keeping anything"));
        }
    }
    if (!k.levelsfile.empty() && Store::present(k.levelsfile)) {
        std::vector<int> reached;
        const std::string why = readwhole(k.levelsfile, Levellist::maxbytes, [&](const std::vector<unsigned char>& bytes) {
            std::string problem;
            if (!Levellist::parse(std::string(bytes.begin(), bytes.end()), reached, problem))
                return Tr::format(_("it cannot be read: %s"), problem.c_str());
            return std::string();
        });
        if (why.empty()) {
            // A dungeon rebuilt shorter has fewer levels to offer.
            for (int l : reached)
                if (l < n) k.reached.push_back(l);
        } else {
            say(Keep::aside(k, _("levels reached"), k.levelsfile, why, _("the list starts again")));
        }
    }
    Levellist::add(k.reached, 0);
    if (const std::string said = Bests::load(k, n); !said.empty()) say(said);
    return k;
}

bool takeup(keeprec& k, gamerec& g, bool use, const std::function<void(const std::string&)>& say)
{
    if (k.savefile.empty() || !Store::present(k.savefile)) return false;
    saverec s;
    // No save of this dungeon is longer than its levels can make.
    const std::string why = readwhole(k.savefile, Savegame::longest(g.levels), [&](const std::vector<unsigned char>& bytes) {
        try {
            s = Savegame::decode(bytes.data(), bytes.size());
        } catch (const Savegame::unreadable& e) {
            return std::string(e.what());
        }
        if (s.dungeon != k.dungeon)
            return std::string(_("it was made for another dungeon, or another build of this one"));
        if (s.current >= static_cast<int>(g.levels.size()))
            return std::string(_("its level is not one of this dungeon's"));
        return std::string();
    });
    if (!why.empty()) {
        say(Keep::aside(k, _("save"), k.savefile, why, _("the game starts afresh")));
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
