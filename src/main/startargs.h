// startargs.h -- the command line: the dungeon, and a demo to record, replay or time
#pragma once

#include <string>
#include <vector>

namespace Startargs {

enum class demomode { none, record, replay, timedemo };

struct startargsrec {
    std::vector<std::string> dungeon;  // what Game::find_dungeon takes: the dungeon, or nothing
    demomode mode = demomode::none;
    std::string demofile;
    std::string problem;  // a line to print before exiting with status 1, or empty
};

// args are the arguments after the program name: --record, --replay or
// --timedemo, each with a FILE, anywhere; the first other argument is the
// dungeon, and any further ones are ignored, as they always were.
startargsrec parse(const std::vector<std::string>& args);

}  // namespace Startargs
