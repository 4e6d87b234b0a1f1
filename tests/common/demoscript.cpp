// demoscript.cpp -- any bytes as a demo: refused by the reader, or played on a small dungeon with the soak's checks
#include "demoscript.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "../autoplay/soakcheck.h"
#include "fixture.h"
#include "world/levelwriter.h"
#include "demo/demo.h"
#include "world/levelfile.h"

namespace Demoscript {

namespace {

// Builds the two levels of the dungeon, which differ only in the start heading: 0 degrees for
// level 0 and 90 for level 1.
levelrec makelevel(int i)
{
    levelrec l = fixture::room(9, 4, 7);
    l.startx = 1.5;
    l.starty = 1.3;
    l.startz = 3.5;
    l.startheading = 90.0 * i;
    fixture::put_guard(l, 5.5, 1.3, 3.5, 270.0);
    // Four free objects of kind 0 in a row along x, at 2.5, 3.5, 4.5 and 5.5.
    for (int c = 0; c < 4; ++c) fixture::put_free(l, 0, 2.5 + c, 1.2, 1.5);
    fixture::put_free(l, 1, 3.5, 1.2, 5.5);
    fixture::put_free(l, 2, 7.5, 1.2, 5.5);
    fixture::put_fixed(l, 3, 2.5, 1.25, 3.5);
    fixture::put_fixed(l, 0, 6.5, 1.5, 1.5);
    return l;
}

}  // namespace

const std::string& dungeon()
{
    // The static is initialised only once, so the directory is made and filled on the first call.
    // mkdtemp creates it with a unique name in place of the Xs. Without it nothing can be played,
    // so the run aborts.
    static const std::string dir = [] {
        char tmpl[] = "/tmp/vesk-demoscript-XXXXXX";
        if (!::mkdtemp(tmpl)) std::abort();
        // The files are named level0 and level1 in that directory. play switches into it before
        // calling Level::load_newgame.
        for (int i = 0; i < 2; ++i) Levelwriter::write_level(std::string(tmpl) + "/level" + std::to_string(i), makelevel(i));
        return std::string(tmpl);
    }();
    return dir;
}

std::string play(const std::uint8_t* data, std::size_t size)
{
    // Views the bytes as text without copying them. A non-empty problem means the reader refused
    // the demo, which is an accepted outcome.
    const Demo::readresult r = Demo::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!r.problem.empty()) return "";
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dungeon());
    std::string fault;
    gamerec g;
    g.levels = Level::load_newgame();
    const int levels = static_cast<int>(g.levels.size());
    // A demo that does not fit this dungeon's level count is not played, and play still returns
    // "".
    if (Demo::fits(r.demo, r.demo.dungeon, levels).empty()) {
        Demo::replayrec rp;
        Demo::begin(rp, r.demo, g);
        Soak::checker check;
        reportrec seen;
        gameresult res;
        int ticks = 0;
        // Stops at the first fault, or when playtick reports the replay over. After each tick the
        // checker looks at the level the player is now on.
        while (fault.empty() && Demo::playtick(rp, g, seen, res)) {
            check.level(g.levels.at(g.current), g.vesk);
            if (!check.first.empty()) fault = "tick " + std::to_string(ticks) + ": " + check.first;
            ++ticks;
        }
    }
    // The working directory is restored whether or not a fault was found.
    std::filesystem::current_path(old);
    return fault;
}

}  // namespace Demoscript
