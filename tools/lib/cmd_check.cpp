// cmd_check.cpp -- vesk-dungeon check DIR: read a dungeon as the game does and report every problem
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "autoplayer.h"
#include "dungeontool.h"
#include "guardwatch.h"
#include "reach.h"
#include "render/texhelp.h"
#include "world/levelfile.h"

namespace dungeontool {

namespace {

// The checks run on every level that reads, in this order. Each returns its
// problems, one line each, every line beginning with the level's name.
using levelcheck = std::vector<std::string> (*)(const levelrec& level, const std::string& name);
const levelcheck levelchecks[] = {
    Reach::problems,  // nine charges and a teleporter within reach of the start
};

// The images the game loads, each as NAME.ppm and NAME_grey.ppm under Data.
const char* const imagenames[] = {"stone", "blocks", "tiles", "slimepuddle", "vesk", "bars",
                                  "step", "charge", "bribe", "teleporter", "guard"};

// A guard that jumps in place for longer than this in the autoplayer's play is
// named in a warning: the level is sound, but that guard may never come for the
// player (as on the ring, started by its north-east corner).
constexpr double stuckseconds = 10.0;

// The autoplayer plays the level on its own at the game's steady pace; warnings,
// one line each, beginning with the level's name.
std::vector<std::string> stuckguards(const std::string& path, const std::string& name)
{
    Guardwatch::watchrec w;
    Autoplay::play(
        [&path] {
            std::vector<levelrec> one;
            one.push_back(Level::load_level(path));
            return one;
        },
        scenario::timing::fixed(Game::steptime), 600.0, {},
        [&w](const scenario::runner& r, const std::vector<scenario::input>&, gameresult) {
            Guardwatch::frame(w, r.game.levels.at(static_cast<std::size_t>(r.game.current)), r.lastdt);
        });
    std::vector<std::string> out;
    for (std::size_t i = 0; i < w.guards.size(); ++i) {
        const Guardwatch::guardrec& g = w.guards[i];
        if (g.longest <= stuckseconds) continue;
        char line[200];
        std::snprintf(
            line, sizeof line,
            "%s: warning: guard %zu jumped in place for %.0f s at x %.1f z %.1f in the autoplayer's "
            "play; it may never come for the player",
            name.c_str(), i + 1, g.longest, g.atx, g.atz);
        out.push_back(line);
    }
    return out;
}

bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

struct report {
    int problems = 0;
    void line(const std::string& s)
    {
        std::printf("%s\n", s.c_str());
        ++problems;
    }
};

// Levels level0, level1, ... up to the first gap, as the game counts them.
int checklevels(const std::string& dir, report& out)
{
    int n = 0;
    for (;; ++n) {
        std::string name = "level" + std::to_string(n);
        if (!exists(dir + "/" + name)) break;
        levelrec level;
        try {
            level = Level::load_level(dir + "/" + name);
        } catch (const Level::readerror& e) {
            out.line(name + ": " + e.what());
            continue;
        }
        for (levelcheck check : levelchecks)
            for (const std::string& problem : check(level, name)) out.line(problem);
        if (level.badguys.empty()) continue;
        for (const std::string& warning : stuckguards(dir + "/" + name, name))
            std::printf("%s\n", warning.c_str());
    }
    if (n == 0) out.line("level0: missing (a dungeon's first level)");
    return n;
}

void checkimages(const std::string& dir, report& out)
{
    if (!exists(dir + "/Data")) {
        out.line("Data: missing (the directory of the 22 images)");
        return;
    }
    for (const char* name : imagenames)
        for (const char* variant : {"", "_grey"}) {
            std::string file = std::string("Data/") + name + variant + ".ppm";
            if (!exists(dir + "/" + file)) {
                out.line(file + ": missing");
                continue;
            }
            std::string why = PPMproblem(dir + "/" + file);
            if (!why.empty()) out.line(file + ": not a readable P6 image: " + why);
        }
}

}  // namespace

int cmd_check(const std::vector<std::string>& args)
{
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: vesk-dungeon check DIR\n");
        return 2;
    }
    const std::string& dir = args[0];
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::printf("%s: not a directory\n", dir.c_str());
        return 1;
    }
    report out;
    int levels = checklevels(dir, out);
    checkimages(dir, out);
    if (out.problems) return 1;
    std::printf("%s: %d level%s and the 22 images, all well\n", dir.c_str(), levels, levels == 1 ? "" : "s");
    return 0;
}

}  // namespace dungeontool
