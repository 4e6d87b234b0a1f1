// startup.cpp -- the start of a run: the command line, and a new game on the dungeon
#include "main/startup.h"

#include <cstdlib>

#include "base/tr.h"
#include "world/levelfile.h"

namespace Startup {

// N_ only marks the text for translation and leaves it untranslated here, so whatever prints it
// does the translating.
const char* const usage =
    N_("Usage: vesk [DUNGEON] [--level N]\n"
       "            [--record FILE | --replay FILE | --timedemo FILE]\n"
       "\n"
       "Starts \"Spaceman Vesk in Escape from Droon\" on the dungeon directory DUNGEON\n"
       "(a directory of level0, level1, ... and Data/), or on Dungeon in the current\n"
       "directory. The launcher vesk-game starts it on the dungeon installed with it.\n"
       "\n"
       "Demos:\n"
       "  --record FILE    play as usual and write the play to FILE as it goes\n"
       "  --replay FILE    show the play recorded in FILE, on the dungeon it was\n"
       "                   recorded on; Escape stops it\n"
       "  --timedemo FILE  replay FILE with every frame drawn as soon as the last\n"
       "                   is done, then print the frame times and exit\n"
       "\n"
       "Options:\n"
       "  --level N        start a new game at level N (1 is the first); not with\n"
       "                   --replay or --timedemo, which start where the demo does\n"
       "  -h, --help       show this help and exit\n"
       "  -V, --version    show the version and exit\n");

// Makes one pass left to right. Any problem returns at once, with only `problem` worth trusting.
// Help or version also returns, leaving the reading stopped where it stood.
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
            // A demo flag as the last argument has no file. The file itself may be any text, even
            // text starting with '-'.
            if (i + 1 == args.size()) {
                a.problem = Tr::format(_("%s needs a file"), arg.c_str());
                return a;
            }
            if (a.mode != demomode::none) {
                a.problem = _("only one of --record, --replay and --timedemo at a time");
                return a;
            }
            a.mode = m;
            a.demofile = args[++i];
            continue;
        }
        // Arguments after help or version are never read, so "--help --bogus" prints the help
        // rather than a problem.
        if (arg == "--help" || arg == "-h" || arg == "--version" || arg == "-V") {
            a.help = arg == "--help" || arg == "-h";
            a.version = !a.help;
            return a;
        }
        std::string value;
        if (arg == "--level") {
            if (i + 1 == args.size()) {
                a.problem = _("--level wants a level number");
                return a;
            }
            value = args[++i];
        } else if (arg.rfind("--level=", 0) == 0) {
            // 8 is the length of "--level=". So "--level=3" gives "3", and "--level=" gives an
            // empty value, which is refused below.
            value = arg.substr(8);
        } else if (arg[0] == '-') {
            a.problem = Tr::format(_("unknown option %s (vesk --help lists the options)"), arg.c_str());
            return a;
        } else {
            if (a.dungeon.empty()) a.dungeon.push_back(arg);
            continue;
        }
        // The value must be digits only, at most seven of them, so std::stoi stays within int
        // (9999999 at most). "007" passes as 7, while "0" and "+3" are refused.
        if (value.empty() || value.size() > 7 || value.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(value) < 1) {
            a.problem = Tr::format(_("--level %s: not a level number (1 is the first)"), value.c_str());
            return a;
        }
        a.level = std::stoi(value);
    }
    // This check runs after the loop, so order does not matter: "--level 2 --replay f" and
    // "--replay f --level 2" are both refused.
    if (a.level > 0 && (a.mode == demomode::replay || a.mode == demomode::timedemo))
        a.problem =
            Tr::format(_("--level cannot go with %s: the demo starts at the level it was recorded on"),
                       a.mode == demomode::replay ? "--replay" : "--timedemo");
    return a;
}

gamerec newgame(const argsrec& a, const std::function<void(const std::string&)>& say, std::string* digest)
{
    Game::find_dungeon(a.dungeon);
    gamerec g;
    g.levels = Level::load_newgame(digest);
    const int n = static_cast<int>(g.levels.size());
    // a.level counts from 1, so level n is the last one allowed; with 5 levels, --level 6 stops
    // the run. ngettext picks the singular or plural line by n.
    if (a.level > n) {
        say(Tr::format(ngettext("vesk: --level %d: the dungeon has %d level",
                                "vesk: --level %d: the dungeon has %d levels", static_cast<unsigned long>(n)),
                       a.level, n));
        std::exit(1);
    }
    // Level 0 (not given) and --level 1 both start at index 0; --level 3 starts at index 2.
    const int level = a.level > 0 ? a.level - 1 : 0;
    g.vesk = Game::freshplayer(g.levels.at(static_cast<std::size_t>(level)));
    g.current = level;
    Game::settle(g);
    return g;
}

void inwindow(gamerec& g, bool steadypace)
{
    g.vesk.movestate = movestate::still;
    g.vesk.jumping = false;
    // setpace is called only when the pace changes. A game taken up at the same pace skips it and
    // keeps its pace state untouched.
    if (g.pace.steady != steadypace) Game::setpace(g, steadypace);
}

}  // namespace Startup
