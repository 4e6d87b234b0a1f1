// kept_demos_test.cpp -- the demos in tests/demos, real plays recorded in the game, replayed to
// the very place they ended and checked for what each play shows
//
// A change to the world update that changes play fails here. When the change is meant,
// record the demos again: bash tests/demos/record.sh BUILD_DIR SOURCE_DIR.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "guards/badguy.h"
#include "levelsource.h"
#include "world/levelwriter.h"
#include "demo/demo.h"
#include "world/dungeondigest.h"
#include "world/levelfile.h"

namespace {

const std::filesystem::path fixtures = VESK_TEST_DATA;
const std::filesystem::path demos = fixtures / ".." / "demos";
const std::filesystem::path bundled = fixtures / ".." / ".." / "data" / "levels";

struct played {
    gamerec g;
    std::vector<gameresult> results;
    Demo::demorec demo;
    std::string diverged;
};

std::string readfile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The dungeon as the recording had it: level files written by our level writer
// from the sources, as vesk-dungeon build writes them, in a scratch directory.
// which: -1 for every source of dir, else only the source at that index (as level0).
played replay(const std::string& name, const std::filesystem::path& dir, int which)
{
    played out;
    const std::filesystem::path old = std::filesystem::current_path();
    char tmpl[] = "/tmp/vesk-kept-demo-XXXXXX";
    if (!mkdtemp(tmpl)) {
        out.diverged = "no scratch directory";
        return out;
    }
    const std::filesystem::path scratch = tmpl;
    const std::vector<std::string> sources = Levelsource::sourcefiles(dir.string());
    int n = 0;
    for (int i = 0; i < static_cast<int>(sources.size()); ++i) {
        if (which >= 0 && i != which) continue;
        Levelwriter::write_level((scratch / ("level" + std::to_string(n++))).string(),
                                 Levelsource::compile(Levelsource::parsefile(sources[i])));
    }
    std::filesystem::current_path(scratch);
    Demo::readresult r = Demo::parse(readfile(demos / (name + ".demo")));
    out.demo = r.demo;
    if (!r.problem.empty()) out.diverged = "refused: " + r.problem;
    out.g.levels = Level::load_newgame();
    const int levels = static_cast<int>(out.g.levels.size());
    const std::string fit = Demo::fits(out.demo, Digest::dungeon("."), levels);
    if (out.diverged.empty() && !fit.empty()) out.diverged = "refused: " + fit;
    if (out.diverged.empty()) {
        Demo::replayrec rp;
        Demo::begin(rp, out.demo, out.g);
        reportrec seen;
        gameresult res;
        while (Demo::playtick(rp, out.g, seen, res))
            if (res != gameresult::playing) out.results.push_back(res);
        out.diverged = rp.diverged;
    }
    std::filesystem::current_path(old);
    std::filesystem::remove_all(scratch);
    return out;
}

bool has(const Demo::demorec& d, Demo::eventrec::kind_t kind, int a = -1)
{
    return std::any_of(d.events.begin(), d.events.end(),
                       [&](const Demo::eventrec& e) { return e.kind == kind && (a < 0 || e.a == a); });
}

struct keptdemo {
    std::string name;
    std::filesystem::path dungeon;
    int which;
    std::vector<gameresult> results;
    std::function<void(const played&)> shows;
};

TEST(KeptDemos, EachReplaysToWhereItEndedAndShowsItsPlay)
{
    using R = gameresult;
    using E = Demo::eventrec;
    const keptdemo kept[] = {
        {"corridor", fixtures / "dungeon-src" / "levels", -1, {R::nextlevel},
         [](const played& p) {
             // Walked up the corridor, jumping once, through the teleporter to level 1.
             EXPECT_TRUE(has(p.demo, E::press, static_cast<int>(Demo::direction::jump)));
             EXPECT_EQ(p.g.current, 1);
             EXPECT_EQ(p.g.vesk.chances, 5);
         }},
        {"caught", fixtures / "caught-src" / "levels", -1, {R::caught, R::caught},
         [](const played& p) { EXPECT_EQ(p.g.vesk.chances, 3); }},
        {"wall", bundled, 2, {},
         [](const played& p) {
             // Shot the wall of blocks at x 5 and walked through it.
             EXPECT_TRUE(has(p.demo, E::fire));
             EXPECT_GT(p.g.vesk.box.x, 6.0);
         }},
        {"pits", bundled, 4, {},
         [](const played& p) {
             // Shot the grating down from the floor of layer 2 and dropped into the tunnel below.
             EXPECT_TRUE(has(p.demo, E::fire));
             EXPECT_LT(p.g.vesk.box.y, 1.5);
             EXPECT_GT(p.g.vesk.box.z, 11.0);
         }},
    };
    for (const keptdemo& k : kept) {
        SCOPED_TRACE(k.name);
        const played p = replay(k.name, k.dungeon, k.which);
        EXPECT_EQ(p.diverged, "");
        EXPECT_TRUE(p.demo.hasfinal && p.demo.ended);
        EXPECT_EQ(p.results, k.results);
        if (p.diverged.empty()) k.shows(p);
    }
}

}  // namespace
