// autoplay.cpp -- plays the whole dungeon from level 0 and reports each level, or names the one it could not finish
//
//   autoplay (--source DIR | --dungeon DIR) [--dt DT | --ragged SEED LO HI] [--limit SECONDS]
//            [--level N] [--demo FILE]
//
// The default dt is the game's steady pace (Game::steptime); other dts and the
// ragged ones play as the game does with the steady pace off. --level plays from
// level N on; --demo writes a demo of the play to FILE when it wins (the game
// replays it with `vesk DIR --replay FILE`; --dungeon only).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "autoplayer.h"
#include "guards/badguy.h"
#include "demo/demo.h"
#include "world/dungeondigest.h"
#include "base/digest.h"

namespace {

// The header the game needs to replay the play: this dungeon's files, the pace
// off (one step of each frame's dt), the normal mouse speed the pilot turns by.
void writedemo(const std::string& file, const std::string& dungeon, int level, std::uint64_t draws,
               const std::string& body)
{
    int levels = 0;
    while (std::FILE* f = std::fopen((dungeon + "/level" + std::to_string(levels)).c_str(), "rb")) {
        std::fclose(f);
        levels++;
    }
    Demo::demorec d;
    d.dungeon = Digest::dungeon(dungeon);
    d.level = level;
    d.steadypace = false;
    d.draws = draws;
    int ticks = 0;
    for (std::size_t at = 0; (at = body.find("tick ", at)) != std::string::npos; at += 5)
        if (at == 0 || body[at - 1] == '\n') ticks++;
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f || std::fputs((Demo::headerlines(d) + body + Demo::endline(ticks)).c_str(), f) < 0 || std::fclose(f) != 0) {
        std::fprintf(stderr, "autoplay: cannot write the demo %s\n", file.c_str());
        std::exit(2);
    }
    std::printf("autoplay: the winning play is in the demo %s\n", file.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    std::string source, dungeon;
    scenario::timing times = scenario::timing::fixed(Game::steptime);
    double limit = 600.0;
    int startlevel = 0;
    std::string demofile;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto need = [&](int n) {
            if (i + n >= argc) {
                std::fprintf(stderr, "autoplay: %s needs %d value(s)\n", a.c_str(), n);
                std::exit(2);
            }
        };
        if (a == "--source") need(1), source = argv[++i];
        else if (a == "--dungeon") need(1), dungeon = argv[++i];
        else if (a == "--dt") need(1), times = scenario::timing::fixed(std::atof(argv[++i]));
        else if (a == "--ragged") {
            need(3);
            unsigned seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
            times = scenario::timing::varied(seed, std::atof(argv[i + 2]), std::atof(argv[i + 3]));
            i += 3;
        } else if (a == "--limit") need(1), limit = std::atof(argv[++i]);
        else if (a == "--level") need(1), startlevel = std::atoi(argv[++i]);
        else if (a == "--demo") need(1), demofile = argv[++i];
        else {
            std::fprintf(stderr, "usage: autoplay (--source DIR | --dungeon DIR) [--dt DT | --ragged SEED LO HI] [--limit SECONDS] [--level N] [--demo FILE]\n");
            return 2;
        }
    }
    if (source.empty() == dungeon.empty()) {
        std::fprintf(stderr, "autoplay: give one of --source or --dungeon\n");
        return 2;
    }
    if (!demofile.empty() && dungeon.empty()) {
        std::fprintf(stderr, "autoplay: --demo needs --dungeon: a demo is played on built level files\n");
        return 2;
    }
    if (times.ragged) std::printf("autoplay: ragged dt in [%g, %g], seed %u\n", times.lo, times.hi, times.seed);
    else std::printf("autoplay: dt %g\n", times.dt);
    Autoplay::runreport rep;
    try {
        Autoplay::dungeonfn fn = source.empty() ? Autoplay::fromfiles(dungeon) : Autoplay::fromsources(source);
        std::string body;
        const std::uint64_t draws = Badguy::draws();
        rep = Autoplay::play(fn, times, limit, [](const std::string& s) { std::printf("  %s\n", s.c_str()); }, {},
                             demofile.empty() ? nullptr : &body, startlevel);
        if (rep.won && !demofile.empty()) writedemo(demofile, dungeon, startlevel, draws, body);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "autoplay: %s\n", e.what());
        return 2;
    }
    double total = 0.0;
    int lost = 0, shots = 0;
    std::printf("%-6s %10s %8s %8s %6s\n", "level", "game s", "frames", "chances", "shots");
    for (const auto& l : rep.levels) {
        std::printf("%-6d %10.2f %8d %8d %6d%s\n", l.level, l.gametime, l.frames, l.chanceslost, l.shots, l.done ? "" : "  (not finished)");
        total += l.gametime;
        lost += l.chanceslost;
        shots += l.shots;
    }
    std::printf("%-6s %10.2f %8s %8d %6d\n", "all", total, "", lost, shots);
    if (!rep.won) {
        std::fprintf(stderr, "autoplay: FAILED: %s\n", rep.failure.c_str());
        return 1;
    }
    std::printf("autoplay: the dungeon is won\n");
    return 0;
}
