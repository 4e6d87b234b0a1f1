// vesk_dungeon.cpp -- the dungeon tool: build, check, inspect, map, start and solve dungeons, list sounds
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "dungeontool.h"

namespace {

// Main sends this to stdout when help is asked for, and to stderr when the command is missing or
// unknown.
void usage(std::FILE* out)
{
    std::fprintf(out,
                 "usage: vesk-dungeon COMMAND ...\n"
                 "  build SRCDIR OUTDIR      compile level sources, images and sounds into a dungeon\n"
                 "  check DIR                read a dungeon as the game does and report problems\n"
                 "  dump LEVELFILE           print a level as JSON\n"
                 "  map LEVELFILE OUT.png    draw a top-down map of a level\n"
                 "  icon OUT.png             write the game's icon, Vesk's portrait\n"
                 "  new NAME                 write NAME.lvl, a small winnable level to start from\n"
                 "  solve [--limit SECONDS] DIR|LEVEL\n"
                 "                           play each level with the autoplayer and report; a level\n"
                 "                           not won in SECONDS of game time (600) is not won\n"
                 "  sounds [SRCDIR]          list the sounds build makes, each with its recipe\n");
}

}  // namespace

int main(int argc, char** argv)
{
    // A help flag prints usage and exits 0, while a missing command prints usage to stderr and
    // exits 2, so scripts can tell a request for help from a mistake.
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        usage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    std::string cmd = argv[1];
    // Each command receives only the words after its name, and its return value becomes the
    // process exit status.
    std::vector<std::string> args(argv + 2, argv + argc);
    try {
        if (cmd == "build") return dungeontool::cmd_build(args);
        if (cmd == "check") return dungeontool::cmd_check(args);
        if (cmd == "dump") return dungeontool::cmd_dump(args);
        if (cmd == "map") return dungeontool::cmd_map(args);
        if (cmd == "icon") return dungeontool::cmd_icon(args);
        if (cmd == "new") return dungeontool::cmd_new(args);
        if (cmd == "solve") return dungeontool::cmd_solve(args);
        if (cmd == "sounds") return dungeontool::cmd_sounds(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vesk-dungeon %s: %s\n", cmd.c_str(), e.what());
        return 1;
    }
    // Reached only when no command name matched; it exits 2 like the missing-command case.
    std::fprintf(stderr, "vesk-dungeon: unknown command '%s'\n", cmd.c_str());
    usage(stderr);
    return 2;
}
