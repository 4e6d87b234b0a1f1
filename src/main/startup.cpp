// startup.cpp -- the start of a run: the command line, and a new game on the dungeon
#include "main/startup.h"

#include <cstdlib>

#include "world/levelfile.h"

namespace Startup {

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

gamerec newgame(const argsrec& a, const std::function<void(const std::string&)>& say, std::string* digest)
{
    Game::find_dungeon(a.dungeon);
    gamerec g;
    g.levels = Level::load_newgame(digest);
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
    return g;
}

}  // namespace Startup
