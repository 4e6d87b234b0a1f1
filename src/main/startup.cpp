// startup.cpp -- the start of a run: the dungeon, the level asked for, the game kept from the last run
#include "main/startup.h"

#include <unistd.h>

#include <cstdlib>

#include "main/digest.h"
#include "main/levellist.h"
#include "main/regularfile.h"
#include "main/savefile.h"
#include "main/savegame.h"
#include "world/levelfile.h"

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
    const std::string to = Savefile::setaside(path, problem);
    if (to.empty()) return "vesk: " + what + " " + path + ": " + why + "; " + problem + ", and is not used";
    return "vesk: " + what + " " + path + ": " + why + "; moved to " + to + ", " + then;
}

}  // namespace

argsrec parseargs(const std::vector<std::string>& args)
{
    argsrec a;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const demomode m = arg == "--record"     ? demomode::record
                           : arg == "--replay"   ? demomode::replay
                           : arg == "--timedemo" ? demomode::timedemo
                                                 : demomode::none;
        if (m != demomode::none) {
            if (i + 1 == args.size()) {
                a.problem = arg + " needs a file";
                return a;
            }
            if (a.mode != demomode::none) {
                a.problem = "only one of --record, --replay and --timedemo at a time";
                return a;
            }
            a.mode = m;
            a.demofile = args[++i];
            continue;
        }
        std::string value;
        if (arg == "--level") {
            if (i + 1 == args.size()) {
                a.problem = "--level wants a level number";
                return a;
            }
            value = args[++i];
        } else if (arg.rfind("--level=", 0) == 0) {
            value = arg.substr(8);
        } else {
            if (a.dungeon.empty()) a.dungeon.push_back(arg);
            continue;
        }
        if (value.empty() || value.size() > 7 || value.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(value) < 1) {
            a.problem = "--level " + value + ": not a level number (1 is the first)";
            return a;
        }
        a.level = std::stoi(value);
    }
    return a;
}

keeprec keepfor(const std::vector<levelrec>& levels, const char* xdgstatehome, const char* home,
                const std::function<void(const std::string&)>& say)
{
    keeprec k;
    const int n = static_cast<int>(levels.size());
    k.dungeon = Digest::dungeon(".");
    std::vector<unsigned char> bytes;
    std::string titles;
    if (Savefile::present("titles")) {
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
    if (!k.levelsfile.empty() && Savefile::present(k.levelsfile)) {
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
    if (k.savefile.empty() || !Savefile::present(k.savefile)) return false;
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
    Game::find_dungeon(a.dungeon);
    gamerec g;
    g.levels = Level::load_newgame();
    const int n = static_cast<int>(g.levels.size());
    if (a.level > n) {
        say("vesk: --level " + std::to_string(a.level) + ": the dungeon has " + std::to_string(n) +
            (n == 1 ? " level" : " levels"));
        std::exit(1);
    }
    const int level = a.level > 0 ? a.level - 1 : 0;
    g.vesk = Game::freshplayer(g.levels.at(static_cast<std::size_t>(level)));
    g.current = level;
    Game::settle(g);
    if (a.mode != demomode::none) {
        k = {};
        k.off = true;
        return g;
    }
    k = keepfor(g.levels, std::getenv("XDG_STATE_HOME"), std::getenv("HOME"), say);
    if (!takeup(k, g, a.level == 0, say) && a.level > 0) {
        k.unsaved = true;  // a game nobody has kept yet: kept on the way out
        if (const std::string line = Keep::reach(k, level); !line.empty()) say(line);
    }
    return g;
}

}  // namespace Startup
