// demo_test.cpp -- demos: a recorded play replays bit for bit, damaged demos are refused with a reason
#include <gtest/gtest.h>
#include <sys/resource.h>  // setrlimit: a file size limit stands for a full disk
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fixture.h"
#include "guards/badguy.h"
#include "world/levelwriter.h"
#include "demo/demo.h"
#include "world/dungeondigest.h"
#include "demo/demofile.h"
#include "main/game.h"
#include "main/startup.h"
#include "player/vesk.h"
#include "world/levelfile.h"

namespace {

using Demo::eventrec;

// Two corridors; in the first a guard waits three cells ahead of the start,
// so that walking on is caught, again and again until the game is lost.
levelrec makelevel(int i, double heading = 90.0)
{
    levelrec l = fixture::room(12, 4, 3);
    l.startx = 2.5;
    l.starty = 1.3;
    l.startz = 1.5;
    l.startheading = heading;
    if (i == 0) fixture::put_guard(l, 5.5, 1.3, 1.5, 270.0);
    fixture::put_free(l, 0, 9.5, 1.2, 1.5);
    return l;
}

// The dungeon on disk, as the game reads it after a win, a loss or a Reset.
class Demos : public ::testing::Test {
protected:
    void SetUp() override
    {
        old = std::filesystem::current_path();
        char tmpl[] = "/tmp/vesk-demo-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        for (int i = 0; i < 2; ++i) Levelwriter::write_level((dir / ("level" + std::to_string(i))).string(), makelevel(i));
        std::filesystem::current_path(dir);
    }
    void TearDown() override
    {
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path old, dir;
};

// Live play as the window plays it: each input recorded and done through
// Demo::apply, each tick's time recorded and played by Game::advance.
struct live {
    gamerec g;
    Demo::demorec header;
    std::string text;
    Demo::controlsrec c;
    reportrec seen;
    int ticks = 0;
    std::vector<gameresult> results;

    live(bool steady, int mousespeed, bool invert)
    {
        g.levels = Level::load_newgame();
        g.vesk = Game::freshplayer(g.levels.at(0));
        Game::setpace(g, steady);
        c = {mousespeed, invert};
        header.dungeon = Digest::dungeon(".");
        header.mousespeed = mousespeed;
        header.invertmouse = invert;
        header.steadypace = steady;
        header.draws = Badguy::draws();
        text = Demo::headerlines(header);
    }
    void input(const eventrec& e)
    {
        text += Demo::eventline(e);
        Demo::apply(g, e, c, seen);
    }
    void tick(double t)
    {
        text += Demo::eventline({eventrec::tick, 0, 0, t});
        ticks++;
        const gameresult r = Game::advance(g, t, seen);
        if (r != gameresult::playing) {
            text += Demo::eventline({eventrec::result, static_cast<int>(r)});
            results.push_back(r);
        }
    }
    std::string finish() { return text + Demo::finalline(g) + Demo::endline(ticks); }
};

// A minute of ragged play by a generator: walking into the guard, turning,
// jumping, shots, pauses, settings changed, a Reset.
std::string recordplay(bool steady, unsigned seed, gamerec* end, std::vector<gameresult>* results = nullptr)
{
    Badguy::setdraws(seed * 7);
    live p(steady, 2, false);
    std::mt19937 rng(seed);
    auto uniform = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (int i = 0; i < 4000; ++i) {
        const int dice = static_cast<int>(rng() % 100);
        if (dice < 6) p.input({eventrec::press, static_cast<int>(rng() % 5)});
        else if (dice < 10) p.input({eventrec::release, static_cast<int>(rng() % 5)});
        else if (dice < 25) p.input({eventrec::turn, static_cast<int>(rng() % 7) - 3, static_cast<int>(rng() % 21) - 10});
        else if (dice < 27) p.input({eventrec::fire});
        else if (dice == 27) {
            p.input({eventrec::pause});
            p.input({eventrec::resume});
        } else if (dice == 28) p.input({eventrec::mousespeed, static_cast<int>(rng() % 5)});
        else if (dice == 29) p.input({eventrec::invertmouse, static_cast<int>(rng() % 2)});
        else if (dice == 30 && i % 7 == 0) p.input({eventrec::steadypace, static_cast<int>(rng() % 2)});
        if (i == 2500) p.input({eventrec::reset});
        if (i % 3 == 0) p.input({eventrec::press, 0});  // mostly walking on, into the guard
        p.tick(i % 50 == 0 ? uniform(0.0, 0.3) : uniform(0.005, 0.03));
    }
    if (results) *results = p.results;
    const std::string text = p.finish();
    if (end) *end = std::move(p.g);
    return text;
}

void expectsame(const gamerec& a, const gamerec& b)
{
    EXPECT_EQ(a.current, b.current);
    EXPECT_EQ(a.vesk.box.x, b.vesk.box.x);
    EXPECT_EQ(a.vesk.box.y, b.vesk.box.y);
    EXPECT_EQ(a.vesk.box.z, b.vesk.box.z);
    EXPECT_EQ(a.vesk.heading, b.vesk.heading);
    EXPECT_EQ(a.vesk.pitch, b.vesk.pitch);
    EXPECT_EQ(a.vesk.charge, b.vesk.charge);
    EXPECT_EQ(a.vesk.chances, b.vesk.chances);
    const badguyrec& ga = *a.levels.at(0).badguys.at(0);
    const badguyrec& gb = *b.levels.at(0).badguys.at(0);
    EXPECT_EQ(ga.box.x, gb.box.x);
    EXPECT_EQ(ga.box.z, gb.box.z);
}

// Replays text on a freshly read dungeon; the game as it ends goes to *end.
std::string replay(const std::string& text, gamerec* end = nullptr, int* ticks = nullptr)
{
    Demo::readresult r = Demo::parse(text);
    if (!r.problem.empty()) return "refused: " + r.problem;
    gamerec g;
    g.levels = Level::load_newgame();
    const std::string fit =
        Demo::fits(r.demo, Digest::dungeon("."), static_cast<int>(g.levels.size()));
    if (!fit.empty()) return "refused: " + fit;
    Badguy::setdraws(12345);  // wherever the process stands, the demo puts the draws back
    Demo::replayrec rp;
    Demo::begin(rp, r.demo, g);
    reportrec seen;
    gameresult res;
    while (Demo::playtick(rp, g, seen, res)) {
    }
    if (end) *end = std::move(g);
    if (ticks) *ticks = rp.ticks;
    return rp.diverged;
}

TEST_F(Demos, ARecordedPlayReplaysBitForBit)
{
    for (bool steady : {true, false}) {
        SCOPED_TRACE(steady ? "steady pace" : "one update per tick");
        gamerec live;
        std::vector<gameresult> results;
        const std::string text = recordplay(steady, steady ? 3 : 4, &live, &results);
        // The play met what the demo must carry: captures, a loss and its new game, a Reset.
        EXPECT_GE(std::count(results.begin(), results.end(), gameresult::caught), 3);
        EXPECT_GE(std::count(results.begin(), results.end(), gameresult::lost), 1);
        EXPECT_NE(text.find("\nreset\n"), std::string::npos);
        gamerec back;
        int ticks = 0;
        EXPECT_EQ(replay(text, &back, &ticks), "");
        EXPECT_EQ(ticks, 4000);
        expectsame(live, back);
    }
}

// A replay that plays otherwise says so: a longer tick, a pixel more in a
// turn, a Reset left out, a result that did not happen.
TEST_F(Demos, APlayThatGoesAnotherWayIsNamed)
{
    const std::string text = recordplay(true, 5, nullptr);
    // A capture puts Vesk back at the start facing its heading: what went
    // another way before the last one is gone by the end, so ticks and turns
    // are changed after it.
    const std::size_t lastcatch = text.rfind("\nresult ");
    auto changed = [&text, lastcatch](const std::string& from, const std::string& to, bool late) {
        std::string t = text;
        const std::size_t at = t.find(from, late ? lastcatch : 0);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) t.replace(at, from.size(), to);
        return t;
    };
    EXPECT_EQ(replay(text), "");
    const std::string cases[][2] = {
        {"\ntick 0.01", "\ntick 0.07"},  // three more steps
        {"\nturn ", "\nturn 5"},  // 5 before the pixels it had, negative ones too (5-3 is no number)
        {"\nreset\n", "\nresume\n"},
        {"\nresult caught\n", "\nresult nextlevel\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        const std::string t = changed(c[0], c[1], c[0].find("result") == std::string::npos && c[0] != "\nreset\n");
        const std::string why = replay(t.find("turn 5-") == std::string::npos ? t : changed("\nturn -", "\nturn -5", true));
        EXPECT_NE(why, "");
        EXPECT_EQ(why.find("refused"), std::string::npos) << why;
    }
}

// Demos written by hand as docs/demos.md describes them, replayed, and the
// game checked against what each must do: the independent check of the
// replay, which the recorded plays above share their inputs' path with.
// Level 1 is a corridor along x, the start at x 2.5 facing +x, no guard.
TEST_F(Demos, HandWrittenDemosDoWhatTheySay)
{
    const std::string head = "vesk-demo 1\ndungeon " + Digest::dungeon(".") +
                             "\nlevel 1\nmousespeed 1\ninvertmouse off\nsteadypace on\ndraws 0\n";
    auto ticks = [](int n, const char* t = "0.02") {
        std::string s;
        for (int i = 0; i < n; ++i) s += std::string("tick ") + t + "\n";
        return s;
    };
    // The same half second of walking played by the game's own calls, not the demo's.
    gamerec walked;
    walked.levels = Level::load_newgame();
    walked.vesk = Game::freshplayer(walked.levels.at(1));
    walked.current = 1;
    Game::setpace(walked, true);
    Vesk::startfwd(walked.vesk);
    for (int i = 0; i < 25; ++i) Game::advance(walked, 0.02);

    struct row {
        const char* what;
        std::string body;
        std::function<void(const gamerec&)> check;
    } rows[] = {
        {"standing: two ticks of 0.1 s play ten steps", ticks(2, "0.1") + ticks(1, "0.001"),
         [](const gamerec& g) {
             EXPECT_EQ(g.current, 1);
             EXPECT_EQ(g.vesk.box.x, 2.5);
             EXPECT_EQ(g.vesk.box.z, 1.5);
             EXPECT_NEAR(g.levels[1].clock, 0.2, 1e-9);
         }},
        {"a tick longer than 0.2 s plays 0.2 s of it", ticks(1, "3") + ticks(1, "0.01"),
         [](const gamerec& g) { EXPECT_NEAR(g.levels[1].clock, 0.2, 1e-9); }},
        {"600 pixels right at speed 1 turn 90 degrees", "turn 600 0\n" + ticks(1),
         [](const gamerec& g) { EXPECT_NEAR(g.vesk.heading, 180.0, 1e-9); }},
        {"at speed 2 half the pixels do", "mousespeed 2\nturn 300 0\n" + ticks(1),
         [](const gamerec& g) { EXPECT_NEAR(g.vesk.heading, 180.0, 1e-9); }},
        {"the speed changes from where it stands", "turn 100 0\nmousespeed 0.5\nturn -200 0\n" + ticks(1),
         [](const gamerec& g) { EXPECT_NEAR(g.vesk.heading, 90.0, 1e-9); }},
        {"the pointer down looks down", "turn 0 100\n" + ticks(1),
         [](const gamerec& g) { EXPECT_NEAR(g.vesk.pitch, -7.5, 1e-9); }},
        {"inverted, it looks up", "invertmouse on\nturn 0 100\n" + ticks(1),
         [](const gamerec& g) { EXPECT_NEAR(g.vesk.pitch, 7.5, 1e-9); }},
        {"walking forward half a second", "press forward\n" + ticks(25),
         [&walked](const gamerec& g) {
             EXPECT_GT(g.vesk.box.x - 2.5, 0.6) << "about 2 units a second once going";
             EXPECT_LT(g.vesk.box.x - 2.5, 1.0);
             EXPECT_EQ(g.vesk.box.z, 1.5);
             EXPECT_EQ(g.vesk.box.x, walked.vesk.box.x);
         }},
        {"walking back", "press back\n" + ticks(25),
         [](const gamerec& g) {
             EXPECT_LT(g.vesk.box.x - 2.5, -0.3);
             EXPECT_EQ(g.vesk.box.z, 1.5);
         }},
        {"a released key stops the walk", "press forward\n" + ticks(5) + "release forward\n" + ticks(25),
         [](const gamerec& g) {
             EXPECT_GT(g.vesk.box.x, 2.5);
             EXPECT_LT(std::fabs(g.vesk.vx), 1e-3);
         }},
        {"a pause lets go of every key", "press forward\n" + ticks(5) + "pause\nresume\n" + ticks(25),
         [](const gamerec& g) { EXPECT_LT(std::fabs(g.vesk.vx), 1e-3); }},
        {"a jump leaves the floor", "press jump\n" + ticks(5),
         [](const gamerec& g) { EXPECT_GT(g.vesk.box.y, 1.35); }},
        {"three shots at a full charge: two fire", "fire\nfire\nfire\n" + ticks(1),
         [](const gamerec& g) {
             EXPECT_GT(g.vesk.charge, 0.19);
             EXPECT_LT(g.vesk.charge, 0.4);
         }},
        {"a reset is a new game on level 0", "press forward\n" + ticks(10) + "reset\n" + ticks(1),
         [](const gamerec& g) {
             EXPECT_EQ(g.current, 0);
             EXPECT_EQ(g.vesk.box.x, 2.5);
         }},
        {"a comment after the end", ticks(1) + "end 1\n# that was all\n",
         [](const gamerec& g) { EXPECT_NEAR(g.levels[1].clock, 0.02, 1e-9); }},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        gamerec g;
        EXPECT_EQ(replay(head + r.body, &g), "");
        if (!g.levels.empty()) r.check(g);
    }

    // What the replay must refuse to have seen: a result that did not happen,
    // and an end that is not where the play ended.
    EXPECT_NE(replay(head + ticks(1) + "result caught\n"), "");
    EXPECT_EQ(replay(head + ticks(1) + "final 1 3.5 1.3 1.5 90 0 1 5 0 0\n").rfind("it ends elsewhere: 1 2.5 ", 0), 0u);
}

TEST_F(Demos, AnotherDungeonOrLevelIsRefused)
{
    const std::string text = recordplay(true, 6, nullptr);
    std::string other = text;
    other.replace(other.find("\nlevel 0\n"), 9, "\nlevel 2\n");
    EXPECT_EQ(replay(other), "refused: starts on level 2, the dungeon has 2");
    // The same demo after a level file changed by one byte.
    Levelwriter::write_level("level1", makelevel(1, 91.0));
    EXPECT_EQ(replay(text).rfind("refused: recorded on another dungeon (its digest ", 0), 0u) << replay(text);
}

// A recording cut by a full disk, here by the limit on a file's size: the
// write that reaches it is cut short, the next is refused. Wherever the cut
// falls, the recording stops with its reason, and the file is the demo's first
// lines, whole, up to just before a tick: it replays to where it stopped.
TEST_F(Demos, ARecordingCutByAFullDiskReplaysToWhereItStopped)
{
    gamerec end;
    const std::string text = recordplay(true, 7, &end);
    const Demo::readresult full = Demo::parse(text);
    ASSERT_EQ(full.problem, "");
    const std::string path = (dir / "cut.demo").string();
    auto record = [&](rlim_t limit) {
        rlimit was{};
        EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
        rlimit small = was;
        small.rlim_cur = std::min(limit, was.rlim_max);
        const auto signal = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        Demofile::recorderrec r;
        EXPECT_EQ(Demofile::open(r, path), "");
        Demofile::header(r, full.demo);
        for (const eventrec& e : full.demo.events) Demofile::note(r, e);
        Demofile::finish(r, end);
        ::setrlimit(RLIMIT_FSIZE, &was);
        std::signal(SIGXFSZ, signal);
        return r.problem;
    };
    std::string back;
    EXPECT_EQ(record(RLIM_INFINITY), "");
    ASSERT_EQ(Demofile::read(path, back), "");
    EXPECT_EQ(back, text);
    const rlim_t size = text.size();
    for (const rlim_t limit : {rlim_t{300}, rlim_t{4096}, size / 2, size - 30, size - 1}) {
        SCOPED_TRACE("cut at " + std::to_string(limit) + " of " + std::to_string(size) + " bytes");
        EXPECT_EQ(record(limit), "cannot be written: File too large");
        ASSERT_EQ(Demofile::read(path, back), "");
        EXPECT_LE(back.size(), limit);
        EXPECT_EQ(text.compare(0, back.size(), back), 0);
        EXPECT_EQ(text.compare(back.size(), 5, "tick "), 0) << "stopped before: " << text.substr(back.size(), 30);
        const Demo::readresult cut = Demo::parse(back);
        EXPECT_EQ(cut.problem, "");
        int ticks = 0;
        EXPECT_EQ(replay(back, nullptr, &ticks), "");
        EXPECT_EQ(ticks, cut.demo.ticks);
        EXPECT_GT(ticks, limit > 4096 ? 1000 : 0);
    }
}

// The dungeon a demo names: every byte of its level files, their order and
// where one ends and the next begins count.
TEST(DemoDigest, EveryByteAndTheOrderCount)
{
    char tmpl[] = "/tmp/vesk-digest-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::filesystem::path dir = tmpl;
    auto of = [&dir](const std::vector<std::vector<unsigned char>>& files) {
        for (int i = 0; i < 3; ++i) std::filesystem::remove(dir / ("level" + std::to_string(i)));
        for (std::size_t i = 0; i < files.size(); ++i) {
            std::ofstream out(dir / ("level" + std::to_string(i)), std::ios::binary);
            out.write(reinterpret_cast<const char*>(files[i].data()), static_cast<std::streamsize>(files[i].size()));
        }
        return Digest::dungeon(dir.string());
    };
    const std::string d = of({{1, 2, 3}, {4, 5}});
    EXPECT_EQ(d.size(), 16u);
    EXPECT_EQ(d, of({{1, 2, 3}, {4, 5}}));
    EXPECT_NE(d, of({{1, 2, 3}, {4, 6}}));
    EXPECT_NE(d, of({{4, 5}, {1, 2, 3}}));
    EXPECT_NE(d, of({{1, 2}, {3, 4, 5}}));
    EXPECT_NE(d, of({{1, 2, 3}}));
    std::filesystem::remove_all(dir);
}

// Every kind of record and setting, written and read back as it was.
TEST(DemoFormat, WhatIsWrittenReadsBack)
{
    Demo::demorec d;
    d.dungeon = "0123456789abcdef";
    d.level = 3;
    d.mousespeed = 4;
    d.invertmouse = true;
    d.steadypace = false;
    d.draws = 99;
    const std::vector<eventrec> events = {
        {eventrec::press, 4},       {eventrec::release, 2},        {eventrec::turn, -700, 15},
        {eventrec::fire},           {eventrec::pause},             {eventrec::resume},
        {eventrec::reset},          {eventrec::mousespeed, 0},     {eventrec::invertmouse, 0},
        {eventrec::steadypace, 1},  {eventrec::tick, 0, 0, 0.1},   {eventrec::result, 3},
        {eventrec::tick, 0, 0, 0.0}, {eventrec::tick, 0, 0, 1.0 / 3}, {eventrec::tick, 0, 0, 86400},
    };
    std::string text = Demo::headerlines(d) + "# a comment\n";
    for (const eventrec& e : events) text += Demo::eventline(e);
    text += "final 1 0.5 1.25 -3 1e+30 -55 0.19999999999999996 5 9 1234567\n" + Demo::endline(4);
    const Demo::readresult r = Demo::parse(text);
    ASSERT_EQ(r.problem, "");
    EXPECT_EQ(r.demo.dungeon, d.dungeon);
    EXPECT_EQ(r.demo.level, 3);
    EXPECT_EQ(r.demo.mousespeed, 4);
    EXPECT_TRUE(r.demo.invertmouse);
    EXPECT_FALSE(r.demo.steadypace);
    EXPECT_EQ(r.demo.draws, 99u);
    ASSERT_EQ(r.demo.events.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(r.demo.events[i].kind, events[i].kind) << i;
        EXPECT_EQ(r.demo.events[i].a, events[i].a) << i;
        EXPECT_EQ(r.demo.events[i].b, events[i].b) << i;
        EXPECT_EQ(r.demo.events[i].t, events[i].t) << i;
    }
    EXPECT_TRUE(r.demo.ended);
    EXPECT_EQ(r.demo.ticks, 4);
    EXPECT_EQ(r.demo.final.charge, 0.19999999999999996);
    EXPECT_EQ(r.demo.final.heading, 1e30);
    EXPECT_EQ(r.demo.final.draws, 1234567u);
    // What a crash leaves: no final, no end, but every line whole.
    const Demo::readresult cut = Demo::parse(Demo::headerlines(d) + "tick 0.01\npress jump\ntick 0.02\n");
    EXPECT_EQ(cut.problem, "");
    EXPECT_FALSE(cut.demo.ended);
    EXPECT_EQ(cut.demo.ticks, 2);
}

TEST(DemoFormat, DamagedDemosAreRefusedWithTheirReason)
{
    const std::string head =
        "vesk-demo 1\ndungeon 0123456789abcdef\nlevel 0\nmousespeed 1\ninvertmouse off\nsteadypace on\ndraws 0\n";
    const std::string body = "press forward\ntick 0.011\nturn 3 -2\ntick 0.012\nfire\ntick 0.02\n";
    const std::string cases[][2] = {
        {"", "empty: not a demo"},
        {"P6\n1 1\n", "line 1: not a demo (no vesk-demo line)"},
        {"vesk-demo 2\n", "line 1: version 2, this game reads version 1"},
        {"vesk-demo one\n", "line 1: the version is not a number"},
        {head.substr(0, 40), "truncated: the last line has no end"},
        {head.substr(0, 37), "truncated: the header ends before its level line"},
        {head + body.substr(0, body.size() - 3), "truncated: the last line has no end"},
        {head + body + "end 4\n", "line 14: truncated or garbled: 3 ticks, the end says 4"},
        {head + body + "end 3\ntick 0.1\n", "line 15: something follows the end"},
        {head + body + "hop\n", "line 14: unknown record 'hop'"},
        {head + "press sideways\n", "line 8: no such direction: sideways"},
        {head + "press\n", "line 8: press takes 1 value(s)"},
        {head + "tick -0.01\n", "line 8: the tick's time is negative"},
        {head + "tick nan\n", "line 8: the tick's time is not a finite number"},
        {head + "tick inf\n", "line 8: the tick's time is not a finite number"},
        {head + "tick 1e400\n", "line 8: the tick's time is not a finite number"},
        {head + "tick 86400.5\n", "line 8: the tick's time is longer than a day"},
        // Every rate divides by a tick played without the steady pace (the fuzzer's find).
        {head + "steadypace off\ntick 1e-315\n", "line 9: the steady pace is off and the tick is shorter than a microsecond"},
        {head + "steadypace off\ntick 0.0000009\n", "line 9: the steady pace is off and the tick is shorter than a microsecond"},
        {head + "tick 0x1p-6\n", "line 8: the tick's time is not a decimal number"},
        {head + "tick +0.02\n", "line 8: the tick's time is not a decimal number"},
        {head + "tick 0.02s\n", "line 8: the tick's time is not a decimal number"},
        {head + "tick  0.01\n", "line 8: an empty word (two spaces, or one at an end)"},
        {head + "tick 0.01 \n", "line 8: an empty word (two spaces, or one at an end)"},
        {head + "tick 0.01\r\n", "line 8: a character that is not printable ASCII"},
        {head + std::string("tick 0.0\0" "1\n", 11), "line 8: a character that is not printable ASCII"},
        {head + "turn 1000001 0\n", "line 8: a turn is two whole numbers of pixels within 1000000"},
        {head + "turn 1.5 0\n", "line 8: a turn is two whole numbers of pixels within 1000000"},
        {head + "result caught\n", "line 8: a result must follow its tick"},
        {head + "tick 0.01\nresult playing\n", "line 9: no such result: playing"},
        {head + "final 0 1 2 3 4 5 6 7 8\n", "line 8: final takes ten values"},
        {head + "final 0 1 2 nan 4 5 6 7 8 9\n", "line 8: final holds a value that is not a finite number"},
        {head + "final 0 1 2 3 4 5 6 7 8 9\ntick 0.01\n", "line 9: only end may follow final"},
        {head + "mousespeed 3\n", "line 8: mousespeed is none of 0.5 0.75 1 1.5 2"},
        {head + std::string(400, 'x') + "\n", "line 8: line too long"},
        {"vesk-demo 1\ndungeon 0123456789ABCDEF\n", "line 2: the dungeon is not 16 hex digits"},
        {"vesk-demo 1\nlevel 0\n", "line 2: the header's dungeon line is missing"},
        {"vesk-demo 1\ndungeon 0123456789abcdef\nlevel -1\n", "line 3: the level is not a number from 0"},
        {"vesk-demo 1\ndungeon 0123456789abcdef\nlevel 0\nmousespeed 1\ninvertmouse maybe\n",
         "line 5: invertmouse is neither on nor off"},
        {"vesk-demo 1\ndungeon 0123456789abcdef\nlevel 0\nmousespeed 1\ninvertmouse off\nsteadypace on\ndraws "
         "10000001\n",
         "line 7: draws is not a number from 0 to 10000000"},
    };
    std::string turns = head, resets = head + "tick 0.01\n";
    for (int i = 0; i <= Demo::mostinputs; ++i) turns += "turn 1 0\n";
    for (int i = 0; i <= Demo::mostresets; ++i) resets += "reset\n";
    EXPECT_EQ(Demo::parse(turns).problem, "line 1008: more than 1000 inputs between two ticks");
    EXPECT_EQ(Demo::parse(resets).problem, "line 19: more than 10 resets between two ticks");
    EXPECT_EQ(Demo::parse(resets.substr(0, resets.size() - 6) + "tick 0.01\n" + "reset\n").problem, "");
    for (const auto& c : cases) {
        const Demo::readresult r = Demo::parse(c[0]);
        EXPECT_EQ(r.problem, c[1]) << c[0];
        EXPECT_TRUE(r.demo.events.empty());
    }
    EXPECT_EQ(Demo::parse(head + body).problem, "");
    // A comment may follow the end; the speed reads as the settings read it, any decimal writing of one of the five.
    EXPECT_EQ(Demo::parse(head + body + "end 3\n# done\n").problem, "");
    const Demo::readresult spelled = Demo::parse(head + "mousespeed 2.0\ntick 0.01\nmousespeed 5e-1\n");
    ASSERT_EQ(spelled.problem, "");
    ASSERT_EQ(spelled.demo.events.size(), 3u);
    EXPECT_EQ(spelled.demo.events[0].a, 4);
    EXPECT_EQ(spelled.demo.events[2].a, 0);
    // With the steady pace a short tick only adds to what waits; 0 is a tick that played nothing.
    EXPECT_EQ(Demo::parse(head + "tick 1e-315\nsteadypace off\ntick 0\ntick 0.000001\n").problem, "");
    EXPECT_EQ(Demo::parse(std::string(Demo::mostbytes + 1, '\n')).problem, "bigger than 64 MB");
}

// What a demo takes in memory follows its records, not its bytes: 64 MB of
// one-word lines would be some 320 MB of events. One record over either
// bound is refused at the line that passes it; the bound itself is taken.
TEST(DemoFormat, TicksAndRecordsAreBounded)
{
    const std::string head =
        "vesk-demo 1\ndungeon 0123456789abcdef\nlevel 0\nmousespeed 1\ninvertmouse off\nsteadypace on\ndraws 0\n";
    // Blocks of a tick and the most inputs that may follow it.
    std::string block = "tick 0\n";
    for (int i = 1; i < Demo::mostinputs; ++i) block += "fire\n";
    const std::size_t blocks = Demo::mostevents / Demo::mostinputs;
    ASSERT_EQ(blocks * Demo::mostinputs, Demo::mostevents);
    std::string full = head;
    full.reserve(head.size() + (blocks + 1) * block.size());
    for (std::size_t i = 0; i < blocks; ++i) full += block;
    const int lines = 7 + static_cast<int>(Demo::mostevents);
    {
        const Demo::readresult r = Demo::parse(full);
        EXPECT_EQ(r.problem, "");
        EXPECT_EQ(r.demo.events.size(), Demo::mostevents);
    }
    EXPECT_EQ(Demo::parse(full + "fire\n").problem,
              "line " + std::to_string(lines + 1) + ": more than " + std::to_string(Demo::mostevents) +
                  " records (ticks, results and inputs)");
    full.clear();
    full.shrink_to_fit();
    std::string ticks = head;
    for (int i = 0; i < Demo::mostticks; ++i) ticks += "tick 0\n";
    EXPECT_EQ(Demo::parse(ticks).problem, "");
    EXPECT_EQ(Demo::parse(ticks + "tick 0\n").problem,
              "line " + std::to_string(7 + Demo::mostticks + 1) + ": more than " + std::to_string(Demo::mostticks) +
                  " ticks");
}

TEST(DemoArgs, TheDungeonAndOneDemo)
{
    struct row {
        std::vector<std::string> args;
        std::vector<std::string> dungeon;
        Startup::demomode mode;
        std::string file, problem;
    };
    using m = Startup::demomode;
    const row rows[] = {
        {{}, {}, m::none, "", ""},
        {{"D"}, {"D"}, m::none, "", ""},
        {{"D", "extra", "more"}, {"D"}, m::none, "", ""},
        {{"D", "--record", "f"}, {"D"}, m::record, "f", ""},
        {{"--replay", "f", "D"}, {"D"}, m::replay, "f", ""},
        {{"--timedemo", "f"}, {}, m::timedemo, "f", ""},
        {{"D", "--timedemo", "--record"}, {"D"}, m::timedemo, "--record", ""},
        {{"--level", "2", "--record", "f", "D"}, {"D"}, m::record, "f", ""},
        {{"D", "--replay"}, {"D"}, m::none, "", "--replay needs a file"},
        {{"D", "--replay", "a", "--record", "b"}, {"D"}, m::replay, "a",
         "only one of --record, --replay and --timedemo at a time"},
        // A replay starts where its demo does: a level asked for as well is refused, either order.
        {{"--replay", "f", "--level", "2"}, {}, m::replay, "f",
         "--level cannot go with --replay: the demo starts at the level it was recorded on"},
        {{"--level=3", "D", "--timedemo", "f"}, {"D"}, m::timedemo, "f",
         "--level cannot go with --timedemo: the demo starts at the level it was recorded on"},
        {{"--record", "-x"}, {}, m::record, "-x", ""},  // a file's name is taken as it is
    };
    for (const row& r : rows) {
        const Startup::argsrec s = Startup::parseargs(r.args);
        const std::string at = r.args.empty() ? "(none)" : r.args[0];
        EXPECT_EQ(s.problem, r.problem) << at;
        if (!r.problem.empty()) continue;
        EXPECT_EQ(s.dungeon, r.dungeon) << at;
        EXPECT_EQ(s.mode, r.mode) << at;
        EXPECT_EQ(s.demofile, r.file) << at;
    }
}

class DemoFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/vesk-demofile-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

// Written as it goes into a new file beside the target: what a crash leaves
// there reads back up to the tick before the last; a finished one, with its
// final place and end, takes the target's place.
TEST_F(DemoFiles, WrittenAsPlayGoesAndReadBack)
{
    const std::string path = (dir / "a.demo").string();
    Demofile::recorderrec r;
    ASSERT_EQ(Demofile::open(r, path), "");
    Demo::demorec h;
    h.dungeon = "00000000000000ff";
    Demofile::header(r, h);
    Demofile::note(r, {eventrec::press, 0});
    Demofile::note(r, {eventrec::tick, 0, 0, 0.011});
    Demofile::note(r, {eventrec::turn, 5, 5});
    Demofile::note(r, {eventrec::tick, 0, 0, 0.02});  // what came before it goes out; it waits
    std::string text;
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(Demofile::read(path + ".new", text), "");
    Demo::readresult crash = Demo::parse(text);
    ASSERT_EQ(crash.problem, "");
    EXPECT_EQ(crash.demo.ticks, 1);
    EXPECT_EQ(crash.demo.events.size(), 3u);
    EXPECT_FALSE(crash.demo.ended);
    gamerec g;
    g.levels.push_back(fixture::room(5, 5, 5));
    g.vesk = Game::freshplayer(g.levels[0]);
    EXPECT_EQ(Demofile::finish(r, g), "");
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    ASSERT_EQ(Demofile::read(path, text), "");
    Demo::readresult done = Demo::parse(text);
    ASSERT_EQ(done.problem, "");
    EXPECT_TRUE(done.demo.ended);
    EXPECT_TRUE(done.demo.hasfinal);
    EXPECT_EQ(done.demo.final.x, g.vesk.box.x);
    EXPECT_EQ(done.demo.events.size(), 4u);
    // Recording again over it leaves it as it was until the new one is done.
    ASSERT_EQ(Demofile::open(r, path), "");
    Demofile::header(r, h);
    ASSERT_EQ(Demofile::read(path, text), "");
    EXPECT_EQ(Demo::parse(text).demo.events.size(), 4u);
    EXPECT_EQ(Demofile::finish(r, g), "");
    ASSERT_EQ(Demofile::read(path, text), "");
    EXPECT_EQ(text, Demo::headerlines(h) + Demo::finalline(g) + Demo::endline(0));
    // A recording cut short is never written over.
    ASSERT_EQ(Demofile::open(r, path), "");
    Demofile::recorderrec second;
    EXPECT_EQ(Demofile::open(second, path), path + ".new is in the way (a recording cut short?); move it or remove it");
}

// Anything but a regular file is refused at once, a named pipe with no writer
// (reading) or no reader (recording) included: nothing blocks.
TEST_F(DemoFiles, OnlyRegularFiles)
{
    const std::string fifo = (dir / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string text;
    Demofile::recorderrec r;
    EXPECT_EQ(Demofile::read(fifo, text), "not a regular file: a named pipe");
    EXPECT_EQ(Demofile::open(r, fifo), "not a regular file: a named pipe");
    EXPECT_EQ(Demofile::read(dir.string(), text), "not a regular file: a directory");
    EXPECT_EQ(Demofile::open(r, dir.string()), "not a regular file: a directory");
    EXPECT_EQ(Demofile::read("/dev/null", text), "not a regular file: a character device");
    EXPECT_EQ(Demofile::open(r, "/dev/null"), "not a regular file: a character device");
    EXPECT_EQ(Demofile::read((dir / "none").string(), text), "cannot be opened: No such file or directory");
    EXPECT_EQ(Demofile::open(r, (dir / "no" / "such").string()), "cannot be made: No such file or directory");
    EXPECT_EQ(r.out.fd, -1);
}

}  // namespace
