// startargs.cpp -- the command line: the dungeon, and a demo to record, replay or time
#include "main/startargs.h"

namespace Startargs {

namespace {

demomode modeof(const std::string& a)
{
    if (a == "--record") return demomode::record;
    if (a == "--replay") return demomode::replay;
    if (a == "--timedemo") return demomode::timedemo;
    return demomode::none;
}

}  // namespace

// Reads left to right. A demo flag takes the next argument as its file, whatever that argument
// looks like. Every other argument is a dungeon candidate, and only the first one is kept.
startargsrec parse(const std::vector<std::string>& args)
{
    startargsrec out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const demomode m = modeof(args[i]);
        if (m == demomode::none) {
            if (out.dungeon.empty()) out.dungeon.push_back(args[i]);
            continue;
        }
        // A flag given as the last argument has no file, as in {"Dungeon", "--replay"}. It ends
        // the reading with a problem before the check for a second flag runs.
        if (i + 1 >= args.size()) {
            out.problem = "vesk: " + args[i] + " needs a file";
            return out;
        }
        if (out.mode != demomode::none) {
            out.problem = "vesk: only one of --record, --replay and --timedemo at a time";
            return out;
        }
        out.mode = m;
        out.demofile = args[++i];
    }
    return out;
}

}  // namespace Startargs
