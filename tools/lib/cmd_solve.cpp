// cmd_solve.cpp -- vesk-dungeon solve DIR|LEVEL: the autoplayer plays each level on its own and says how it
// went
#include <algorithm>
#include <cmath>  // llround
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "autoplayer.h"
#include "dungeontool.h"
#include "levelsource.h"
#include "main/times.h"

namespace fs = std::filesystem;

namespace dungeontool {

namespace {

// The game's pace: with the steady pace (on by default) every world update is
// one step of Game::steptime, whatever the frame rate.
constexpr double frametime = Game::steptime;

struct named {
    std::string name, path;
};

std::vector<named> sources(const fs::path& dir)
{
    std::vector<named> out;
    for (const std::string& f : Levelsource::sourcefiles(dir.string()))
        out.push_back({fs::path(f).filename().string(), f});
    return out;
}

// The levels of a built dungeon (level0, level1, ... up to the first gap, as the
// game counts them), else of a directory of sources, else of a source tree as
// `build` takes it (DIR/levels/*.lvl); or the one level file given.
std::vector<named> levelsof(const std::string& arg)
{
    const fs::path p(arg);
    if (!fs::is_directory(p)) return {{arg, arg}};
    std::vector<named> out;
    for (int i = 0; fs::exists(p / ("level" + std::to_string(i))); ++i)
        out.push_back({"level" + std::to_string(i), (p / ("level" + std::to_string(i))).string()});
    if (out.empty()) out = sources(p);
    if (out.empty()) out = sources(p / "levels");
    return out;
}

}  // namespace

int cmd_solve(const std::vector<std::string>& args)
{
    double limit = 600.0;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--limit" && i + 1 < args.size()) {
            char* end = nullptr;
            limit = std::strtod(args[++i].c_str(), &end);
            if (*end || !(limit > 0.0)) rest.push_back("");  // a bad limit is a usage error
        } else {
            rest.push_back(args[i].rfind("--", 0) == 0 ? "" : args[i]);  // no other option
        }
    }
    if (rest.size() != 1 || rest[0].empty()) {
        std::fprintf(stderr, "usage: vesk-dungeon solve [--limit SECONDS] DIR|LEVEL\n");
        return 2;
    }
    if (!fs::exists(rest[0])) {
        std::fprintf(stderr, "vesk-dungeon solve: %s: no such file or directory\n", rest[0].c_str());
        return 1;
    }
    const std::vector<named> levels = levelsof(rest[0]);
    if (levels.empty()) {
        std::fprintf(stderr, "vesk-dungeon solve: no levels in %s (level0, ..., *.lvl or levels/*.lvl)\n",
                     rest[0].c_str());
        return 1;
    }

    size_t width = 5;
    for (const named& l : levels) width = std::max(width, l.name.size());
    const int w = static_cast<int>(width);
    std::printf("%-*s  %-7s %8s %8s %7s %6s %6s %9s\n", w, "level", "result", "game s", "charges", "bribes",
                "shots", "caught", "par");
    std::vector<std::string> why;
    for (const named& l : levels) {
        Autoplay::runreport rep;
        try {
            loadlevel(l.path);  // an unreadable level is reported once, not at every new game
            const std::string path = l.path;
            rep = Autoplay::playlevel([path] { return loadlevel(path); }, scenario::timing::fixed(frametime),
                                      limit);
        } catch (const std::exception& e) {
            std::printf("%-*s  %-7s\n", w, l.name.c_str(), "unread");
            std::fflush(stdout);
            why.push_back(l.name + ": cannot be read: " + e.what());
            continue;
        }
        const Autoplay::levelreport& r = rep.levels.back();
        // The par time: the autoplayer's, in the steps the game counts a level's time in.
        const std::string par = rep.won ? Times::clock(std::llround(r.gametime / Game::steptime)) : "-";
        std::printf("%-*s  %-7s %8.2f %8d %7d %6d %6d %9s\n", w, l.name.c_str(), rep.won ? "won" : "FAILED",
                    r.gametime, r.charges, r.bribes, r.shots, r.chanceslost, par.c_str());
        std::fflush(stdout);
        if (!rep.won) why.push_back(l.name + ": not won: " + rep.stopped);
    }
    for (const std::string& s : why) std::printf("%s\n", s.c_str());
    if (why.empty()) {
        std::printf("all %zu level%s won\n", levels.size(), levels.size() == 1 ? "" : "s");
        return 0;
    }
    std::printf("%zu of %zu level%s not won\n", why.size(), levels.size(), levels.size() == 1 ? "" : "s");
    return 1;
}

}  // namespace dungeontool
