// savegame_test.cpp -- the save: read back exactly, refused with its reason, carried on the same, kept safely on disk
#include <gtest/gtest.h>

#include <malloc.h>  // malloc_trim
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <chrono>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "fixture.h"
#include "levelsource.h"
#include "guards/badguy.h"
#include "base/digest.h"
#include "demo/demo.h"
#include "main/startup.h"
#include "world/dungeondigest.h"
#include "save/keep.h"
#include "save/levellist.h"
#include "base/regularfile.h"
#include "base/store.h"
#include "save/savefile.h"
#include "save/savegame.h"
#include "save/takeup.h"
#include "world/levelfile.h"
#include "world/levelwriter.h"
#include "world/update.h"

namespace {

namespace fs = std::filesystem;
using bytes = std::vector<unsigned char>;

const std::string somedungeon = "0123456789abcdef";

// A room with a guard, two charges and a bribe; its start a little different on every level.
levelrec makelevel(int n)
{
    levelrec l = fixture::room(8, 4, 8);
    l.startx = 1.5;
    l.starty = 1.306;
    l.startz = 1.5 + 0.25 * n;
    l.startheading = 90.0;
    fixture::put_guard(l, 6.5, 1.5, 6.5, 0.0);
    fixture::put_free(l, charge_kind, 3.5, 1.075, 1.5);
    fixture::put_free(l, bribe_kind, 5.5, 1.1, 3.5);
    fixture::put_free(l, charge_kind, 2.5, 1.075, 5.5);
    return l;
}

levelrec fresh(int n)
{
    const bytes b = Levelwriter::encode_level(makelevel(n));
    return Level::decode_level(b.data(), b.size());
}

std::vector<levelrec> dungeon(int count)
{
    std::vector<levelrec> out;
    for (int i = 0; i < count; ++i) out.push_back(fresh(i));
    return out;
}

// A game under way on level 1 of 2: the guard walking, a cell and the bribe
// fading, a charge taken while it faded still fading in dmfree, and the
// player with every field away from its default.
gamerec underway()
{
    gamerec g;
    g.levels = dungeon(2);
    g.current = 1;
    g.vesk = Game::freshplayer(g.levels[1]);
    levelrec& l = g.levels[1];
    Level::dematterize(l, {3.5, 1.1, 1.5, 0.4, 0.4, 0.4});
    g.vesk.box.x = 3.5, g.vesk.box.z = 1.55;  // standing in the charge as it fades
    Badguy::setdraws(12345);
    for (int i = 0; i < 30; ++i) Game::step(g, 0.02);
    Level::dematterize(l, {5.5, 1.1, 3.5, 0.4, 0.4, 0.4});
    veskrec& v = g.vesk;
    v.box.x = 4.25, v.box.y = 1.31, v.box.z = 2.75;
    v.vx = 0.25, v.vy = -0.5, v.vz = 0.125;
    v.movestate = movestate::backleft;
    v.jumping = true;
    v.heading = -3.7e11;  // play never wraps it
    v.pitch = -55.0;
    v.sensitivity = 0.3;
    v.chances = 7;
    v.charge = 0.37;
    g.pace.steady = true;
    g.pace.leftover = 0.013;
    g.pace.lastx = 4.24, g.pace.lasty = 1.31, g.pace.lastz = 2.76;
    g.pace.played = 0.04;
    g.time = 99.0;
    return g;
}

std::uint64_t bitsof(double d) { return std::bit_cast<std::uint64_t>(d); }

TEST(Savegame, WrittenAndReadBackExactly)
{
    gamerec g = underway();
    const levelrec& l = g.levels[1];
    ASSERT_EQ(g.vesk.charges, 1) << "the charge was taken";
    ASSERT_EQ(l.dmfree.size(), 2u) << "the taken charge fades on, and the bribe";
    ASSERT_EQ(l.freeobjs.size(), 2u);
    ASSERT_EQ(l.dmcubes.size(), 2u);
    const std::uint64_t draws = Badguy::draws();
    const bytes b = Savegame::encode(g, somedungeon);

    Badguy::setdraws(0);
    saverec s = Savegame::decode(b.data(), b.size());
    EXPECT_EQ(s.dungeon, somedungeon);
    gamerec back;
    back.time = 7.0;
    Savegame::apply(std::move(s), dungeon(2), back);
    EXPECT_EQ(Badguy::draws(), draws);
    EXPECT_EQ(back.time, 7.0) << "the clock is the window's, set at Resume";
    EXPECT_EQ(back.current, 1);
    const veskrec& v = g.vesk;
    const veskrec& w = back.vesk;
    for (auto [a, c] : {std::pair{v.box.x, w.box.x}, {v.box.y, w.box.y}, {v.box.z, w.box.z}, {v.box.hx, w.box.hx},
                        {v.box.hy, w.box.hy}, {v.box.hz, w.box.hz}, {v.vx, w.vx}, {v.vy, w.vy}, {v.vz, w.vz},
                        {v.heading, w.heading}, {v.pitch, w.pitch}, {v.sensitivity, w.sensitivity}, {v.charge, w.charge}})
        EXPECT_EQ(bitsof(a), bitsof(c));
    EXPECT_EQ(w.movestate, movestate::backleft);
    EXPECT_TRUE(w.jumping);
    EXPECT_EQ(w.chances, 7);
    EXPECT_EQ(w.charges, 1);
    EXPECT_TRUE(back.pace.steady);
    EXPECT_EQ(back.pace.leftover, 0.013);
    EXPECT_EQ(back.pace.played, 0.0);
    EXPECT_EQ(back.pace.lastz, 2.76);
    EXPECT_EQ(Levelwriter::encode_level(back.levels[0]), Levelwriter::encode_level(fresh(0))) << "the other levels are the dungeon's";
    EXPECT_EQ(Savegame::encode(back, somedungeon), b);

    // And the two go on alike.
    Badguy::setdraws(draws);
    for (int i = 0; i < 200; ++i) Game::step(g, 0.02);
    const bytes unbroken = Savegame::encode(g, somedungeon);
    Badguy::setdraws(draws);
    for (int i = 0; i < 200; ++i) Game::step(back, 0.02);
    EXPECT_EQ(Savegame::encode(back, somedungeon), unbroken);
}

// The save's text with every line but the check, and the same with a fresh check.
std::string body(const bytes& b)
{
    std::string t(b.begin(), b.end());
    return t.substr(0, t.rfind("check "));
}
bytes checked(const std::string& body)
{
    bytes out(body.begin(), body.end());
    const std::string c = "check " + Digest::hex(Digest::bytes(out.data(), out.size())) + "\n";
    out.insert(out.end(), c.begin(), c.end());
    return out;
}
std::string hexbits(double d) { return Digest::hex(bitsof(d)); }

// The body with field i (1 the first after the name) of line `name` replaced.
std::string setfield(std::string t, const std::string& name, int i, const std::string& value)
{
    const std::size_t line = t.find("\n" + name + " ") + 1;
    std::size_t at = line;
    for (int k = 0; k < i; ++k) at = t.find(' ', at) + 1;
    const std::size_t end = t.find_first_of(" \n", at);
    return t.replace(at, end - at, value);
}

std::string refusal(const bytes& b)
{
    try {
        Savegame::decode(b.data(), b.size());
    } catch (const Savegame::unreadable& e) {
        return e.what();
    }
    return "";
}

TEST(Savegame, WhatCannotBeUsedIsRefusedWithItsReason)
{
    const gamerec g = underway();
    const bytes good = Savegame::encode(g, somedungeon);
    const std::string t = body(good);
    const std::size_t data = t.find("\ndata ") + 1, level = t.find('\n', data) + 1;
    bytes flipped = good;
    flipped[level + 40] ^= 0x10;
    bytes magic = good;
    magic[level] ^= 0xFF;
    std::string noline = t;
    noline.erase(noline.find("draws "), noline.find('\n', noline.find("draws ")) + 1 - noline.find("draws "));
    const std::string cut = t.substr(0, t.find("\nplayer ") + 1);
    std::string changed(good.begin(), good.end());
    changed.replace(changed.find("\nlevel 1\n"), 9, "\nlevel 0\n");
    const std::size_t length = level - data - 6;  // "data N\n"
    const std::string n = t.substr(data + 5, length);
    struct row {
        const char* what;
        bytes b;
        const char* reason;  // "" when it must be taken
    } rows[] = {
        {"as written", good, ""},
        {"empty", {}, "is empty"},
        {"cut in its level", bytes(good.begin(), good.begin() + static_cast<long>(level + 100)), "cut short"},
        {"cut after a line", bytes(cut.begin(), cut.end()), "cut short"},
        {"its last byte gone", bytes(good.begin(), good.end() - 1), "cut short"},
        {"a byte of its level changed", flipped, "damaged"},
        {"a line changed and not its check", bytes(changed.begin(), changed.end()), "damaged"},
        {"another version", checked("vesk save 2" + t.substr(t.find('\n'))), "not a save of this version"},
        {"a line missing", checked(noline), "no draws line"},
        {"a field too many", checked(setfield(t, "player", 17, "1 0")), "18 fields, not 17"},
        {"a double in decimal", checked(setfield(t, "player", 12, "1.5")), "16 hex digits"},
        {"an infinite heading", checked(setfield(t, "player", 12, hexbits(INFINITY))), "not a finite number"},
        {"a heading of 1e300, which play never wraps", checked(setfield(t, "player", 12, hexbits(1e300))), ""},
        {"the pitch at -55", checked(setfield(t, "player", 13, hexbits(-55.0))), ""},
        {"the pitch beyond 55", checked(setfield(t, "player", 13, hexbits(55.5))), "pitch"},
        {"a charge above 1", checked(setfield(t, "player", 16, hexbits(1.01))), "charge"},
        {"no chance left", checked(setfield(t, "player", 15, "0")), "chances"},
        {"a billion chances", checked(setfield(t, "player", 15, "1000000000")), ""},
        {"chances with a leading zero", checked(setfield(t, "player", 15, "07")), "not a whole number"},
        {"negative teleporter charges", checked(setfield(t, "player", 17, "-1")), "not a whole number"},
        {"movement state 9", checked(setfield(t, "player", 10, "9")), "movement state"},
        {"jump key 2", checked(setfield(t, "player", 11, "2")), "jump key"},
        {"no mouse sensitivity", checked(setfield(t, "player", 14, hexbits(0.0))), "sensitivity"},
        {"the player in the outer wall", checked(setfield(t, "player", 1, hexbits(0.9))), "outside the level's inner space"},
        {"the player's box another size", checked(setfield(t, "player", 4, hexbits(0.1))), "size"},
        {"more draws than the bound", checked(setfield(t, "draws", 1, std::to_string(Savegame::maxdraws + 1))), "draws"},
        {"a whole step waiting", checked(setfield(t, "pace", 2, hexbits(Game::steptime))), "leftover"},
        {"the last position far from the player", checked(setfield(t, "pace", 3, hexbits(6.5))), "far from the player"},
        {"far, without the steady pace", checked(setfield(setfield(t, "pace", 1, "0"), "pace", 3, hexbits(6.5))), ""},
        {"its level said a byte longer", checked(setfield(t, "data", 1, std::to_string(std::stoull(n) + 1))), "not the length it says"},
        {"its length not a number", checked(setfield(t, "data", 1, n + "x")), "not a whole number"},
        {"bytes after its level", checked(t.substr(0, t.size() - 1) + "xy\n"), "not the length it says"},
        {"its level refused by the reader", checked(body(magic)), "its level cannot be read: wrong magic"},
    };
    for (const row& r : rows) {
        const std::string got = refusal(r.b);
        if (!*r.reason) {
            EXPECT_EQ(got, "") << r.what;
        } else {
            EXPECT_NE(got.find(r.reason), std::string::npos) << r.what << ": " << got;
        }
    }
}

// Safe to read is not yet safe to play: a save at the edges of what is taken
// plays on with every position finite and inside the level.
TEST(Savegame, WhatItTakesPlays)
{
    const gamerec g = underway();
    std::string t = body(Savegame::encode(g, somedungeon));
    for (auto [field, value] : {std::pair{7, hexbits(1.7e308)}, {8, hexbits(-1.7e308)}, {9, hexbits(1.7e308)},
                                {12, hexbits(-1e300)}, {13, hexbits(55.0)}, {14, hexbits(1.0)}, {16, hexbits(0.0)}})
        t = setfield(t, "player", field, value);
    t = setfield(setfield(t, "player", 15, "1000000000"), "player", 17, "1000000000");
    t = setfield(t, "pace", 2, hexbits(std::nextafter(Game::steptime, 0.0)));
    t = setfield(t, "draws", 1, "1000000");
    const bytes b = checked(t);
    ASSERT_EQ(refusal(b), "");
    gamerec c;
    Savegame::apply(Savegame::decode(b.data(), b.size()), dungeon(2), c);
    Vesk::startfwd(c.vesk);
    for (int i = 0; i < 300; ++i) {
        if (i % 50 == 0) Game::pressbutton(c);
        Game::advance(c, 0.05);
        const veskrec& v = c.vesk;
        const levelrec& l = c.levels.at(c.current);
        for (double d : {v.box.x, v.box.y, v.box.z, v.vx, v.vy, v.vz, v.charge}) ASSERT_TRUE(std::isfinite(d)) << "tick " << i;
        ASSERT_TRUE(v.box.x > 1.0 && v.box.x < l.xsize - 1 && v.box.y > 1.0 && v.box.y < l.ysize - 1 && v.box.z > 1.0 &&
                    v.box.z < l.zsize - 1)
            << "tick " << i;
        for (const badguyrec* gu : l.badguys) ASSERT_TRUE(std::isfinite(gu->box.x) && std::isfinite(gu->heading));
    }
}

// Where the eye is drawn, as bits.
std::uint64_t eyeof(const gamerec& g)
{
    const veskrec d = Game::drawnplayer(g);
    return Digest::bytes(&d.box, sizeof d.box);
}

// A new game on level 1 of two at the steady pace, the guards' generator at its start.
gamerec steadystart()
{
    gamerec g;
    g.levels = dungeon(2);
    g.vesk = Game::freshplayer(g.levels[0]);
    g.pace.steady = true;
    Game::settle(g);
    Badguy::setdraws(0);
    return g;
}

// At the steady pace the world moves in whole steps and the rest of a tick
// waits; a game carried on from a save made after any tick must see the same
// ticks play the same steps, and draw the eye at the same place.
TEST(Savegame, CarriedOnAtTheSteadyPaceItGoesOnTheSame)
{
    std::mt19937 rng(5);
    std::vector<double> ticks(160);
    for (double& t : ticks) t = std::uniform_real_distribution<double>(0.001, 0.045)(rng);
    auto input = [](gamerec& g, std::size_t tick) {
        if (tick == 3) Vesk::startfwd(g.vesk);
        // Close to the charge ahead: it fades, and he walks into it.
        if (g.vesk.charge == 1.0 && g.vesk.box.x > 2.6) Game::pressbutton(g);
        if (tick == 70) Vesk::startjump(g.vesk);
        if (tick == 75) Vesk::endjump(g.vesk);
        if (tick == 80) Vesk::movemouse(g.vesk, 400, -100);
        if (tick == 120) Vesk::movemouse(g.vesk, -650, 0);
    };
    auto seen = eyeof;
    gamerec g = steadystart();
    std::vector<bytes> saves;
    std::vector<std::uint64_t> eyes;
    int takenfading = 0;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        input(g, i);
        Game::advance(g, ticks[i]);
        saves.push_back(Savegame::encode(g, somedungeon));
        eyes.push_back(seen(g));
        takenfading += g.levels[0].dmfree.size() > 0 && g.vesk.charges == 1;
    }
    ASSERT_EQ(g.vesk.charges, 1) << "he walked into the charge";
    ASSERT_GT(takenfading, 20) << "while it faded";
    int compared = 0;
    for (std::size_t m = 0; m + 1 < ticks.size(); m += 7) {
        gamerec c;
        Savegame::apply(Savegame::decode(saves[m].data(), saves[m].size()), dungeon(2), c);
        for (std::size_t i = m + 1; i < std::min(ticks.size(), m + 40); ++i) {
            input(c, i);
            Game::advance(c, ticks[i]);
            ASSERT_EQ(Savegame::encode(c, somedungeon), saves[i]) << "saved after tick " << m << ", tick " << i;
            ASSERT_EQ(seen(c), eyes[i]) << "saved after tick " << m << ", tick " << i;
            ++compared;
        }
    }
    EXPECT_GT(compared, 500);
}

// The window starts on what it took up through Startup::inwindow, at the pace
// of the settings. A save made in play (the window closed while walking) and
// taken up at the pace it was kept at goes on as the unbroken game would after
// a pause there: keys let go, and the pace's leftover and the eye where they were.
TEST(Savegame, TakenUpByTheWindowItGoesOnTheSame)
{
    std::mt19937 rng(11);
    std::vector<double> ticks(90);
    for (double& t : ticks) t = std::uniform_real_distribution<double>(0.001, 0.045)(rng);
    auto input = [](gamerec& g, std::size_t tick) {
        if (tick % 30 == 2) Vesk::startfwd(g.vesk);
        if (tick % 30 == 12) Vesk::movemouse(g.vesk, 300, -40);
    };
    auto seen = eyeof;
    int compared = 0, leftovers = 0;
    for (std::size_t m : {std::size_t{9}, std::size_t{17}, std::size_t{41}, std::size_t{66}}) {
        gamerec g = steadystart();
        for (std::size_t i = 0; i <= m; ++i) {
            input(g, i);
            Game::advance(g, ticks[i]);
        }
        ASSERT_NE(g.vesk.movestate, movestate::still) << "kept while walking";
        leftovers += g.pace.leftover > 0.0;
        const bytes kept = Savegame::encode(g, somedungeon);
        Demo::controlsrec controls;
        reportrec heard;
        Demo::apply(g, {Demo::eventrec::pause}, controls, heard);

        // The unbroken game first: the guards' generator is one for both.
        std::vector<bytes> states{Savegame::encode(g, somedungeon)};
        std::vector<std::uint64_t> eyes{seen(g)};
        for (std::size_t i = m + 1; i < ticks.size(); ++i) {
            input(g, i);
            Game::advance(g, ticks[i]);
            states.push_back(Savegame::encode(g, somedungeon));
            eyes.push_back(seen(g));
        }
        gamerec c;
        Savegame::apply(Savegame::decode(kept.data(), kept.size()), dungeon(2), c);
        Startup::inwindow(c, true);
        ASSERT_EQ(Savegame::encode(c, somedungeon), states[0]) << "started after tick " << m;
        ASSERT_EQ(seen(c), eyes[0]) << "the eye where it was, after tick " << m;
        for (std::size_t i = m + 1; i < ticks.size(); ++i) {
            input(c, i);
            Game::advance(c, ticks[i]);
            ASSERT_EQ(Savegame::encode(c, somedungeon), states[i - m]) << "after tick " << m << ", tick " << i;
            ASSERT_EQ(seen(c), eyes[i - m]) << "after tick " << m << ", tick " << i;
            ++compared;
        }
    }
    EXPECT_GT(leftovers, 2) << "the pace had something waiting when most were kept";
    EXPECT_GT(compared, 150);
}

// A save is refused unread when it is longer than any its dungeon can make:
// the bound must hold for every level in any state play leaves, the longest
// being everything fading at once, and stay near what such a save takes.
TEST(Savegame, NoSaveIsLongerThanItsLevelsAllow)
{
    std::vector<levelrec> bundled;
    for (const std::string& f : Levelsource::sourcefiles(std::string(VESK_TEST_DATA) + "/../../data/levels"))
        bundled.push_back(Levelsource::compile(Levelsource::parsefile(f)));
    ASSERT_GT(bundled.size(), 10u);
    std::uint64_t biggest = 0, cap = 0;
    for (levelrec& l : bundled) {
        gamerec g;
        g.vesk = Game::freshplayer(l);
        g.levels.push_back(std::move(l));
        const std::uint64_t fresh = Savegame::encode(g, somedungeon).size();
        if (fresh > biggest) biggest = fresh, cap = Savegame::longest(g.levels);
        EXPECT_LE(fresh, Savegame::longest(g.levels));
    }
    EXPECT_GT(biggest, 500000u) << "the city";
    std::printf("the biggest bundled save: %llu bytes, its cap %llu\n", static_cast<unsigned long long>(biggest),
                static_cast<unsigned long long>(cap));
    // Everything fading: every cell, fixed and free object in its dm list, and
    // guard kinds at their longest.
    levelrec l = fixture::room(12, 5, 12);
    for (int i = 0; i < 6; ++i) {
        fixture::put_guard(l, 2.5 + i, 1.5, 3.5, 10.0 * i)->kind = -1 - i;
        fixture::put_free(l, charge_kind, 2.5 + i, 1.1, 6.5);
        fixture::put_fixed(l, i % 4, 2.5 + i, 1.5, 9.5);
    }
    l.startx = 5.5, l.starty = 1.306, l.startz = 8.5;
    for (int x = 1; x < 11; ++x)
        for (int y = 1; y < 4; ++y)
            for (int z = 1; z < 11; ++z) {
                cuberec& c = l.cubes[static_cast<std::size_t>(x + 12 * (y + 5 * z))];
                c.dm = 0.5;
                l.dmcubes.push_back(&c);
            }
    for (auto& o : l.fixedstore) o->dm = 0.5, l.dmfixed.push_back(o.get());
    for (auto& o : l.freestore) o->dm = 0.5, l.dmfree.push_back(o.get());
    Level::touchall(l);
    const bytes longest = Levelwriter::encode_level(l);
    ASSERT_NO_THROW(Level::decode_level(longest.data(), longest.size())) << "a state play can make";
    EXPECT_LE(longest.size(), Levelwriter::longest(l));
    EXPECT_GT(longest.size(), Levelwriter::longest(l) * 6 / 10) << "near it";
}

TEST(Savegame, TheDungeonsDigest)
{
    const fs::path dir = fs::temp_directory_path() / ("vesk-digest-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    EXPECT_EQ(Digest::dungeon(dir.string()), "") << "no level0";
    for (int i = 0; i < 2; ++i) Levelwriter::write_level((dir / ("level" + std::to_string(i))).string(), makelevel(i));
    const std::string two = Digest::dungeon(dir.string());
    EXPECT_EQ(two.size(), 16u);
    EXPECT_EQ(Digest::dungeon(dir.string()), two);
    Levelwriter::write_level((dir / "level3").string(), makelevel(3));
    EXPECT_EQ(Digest::dungeon(dir.string()), two) << "past the first gap, as the game counts";
    Levelwriter::write_level((dir / "level2").string(), makelevel(2));
    const std::string four = Digest::dungeon(dir.string());
    EXPECT_NE(four, two);
    levelrec l = makelevel(1);
    l.startheading = 91.0;
    Levelwriter::write_level((dir / "level1").string(), l);
    EXPECT_NE(Digest::dungeon(dir.string()), four) << "one level changed";
    fs::remove(dir / "level1");
    fs::create_directory(dir / "level1");
    EXPECT_EQ(Digest::dungeon(dir.string()), "") << "a level that cannot be read";
    fs::remove_all(dir);
}

TEST(Savegame, TheArgumentsAfterTheDungeon)
{
    struct row {
        std::vector<std::string> args;
        std::vector<std::string> dungeon;
        int level;
        const char* problem;
    } rows[] = {
        {{}, {}, 0, ""},
        {{"D"}, {"D"}, 0, ""},
        {{"D", "--level", "3"}, {"D"}, 3, ""},
        {{"D", "--level=12"}, {"D"}, 12, ""},
        {{"D", "x", "y"}, {"D"}, 0, ""},
        {{"D", "--level"}, {"D"}, 0, "wants a level number"},
        {{"D", "--level", "0"}, {"D"}, 0, "not a level number"},
        {{"D", "--level", "two"}, {"D"}, 0, "not a level number"},
        {{"D", "--level", "-1"}, {"D"}, 0, "not a level number"},
        {{"D", "--level="}, {"D"}, 0, "not a level number"},
        {{"--level", "3"}, {}, 3, ""},  // the dungeon found as without an argument
        {{"--level", "3", "D", "E"}, {"D"}, 3, ""},
        // Anything else that looks like an option is refused, before or after the dungeon.
        {{"--fullscreen"}, {}, 0, "unknown option --fullscreen (vesk --help lists the options)"},
        {{"D", "-x"}, {"D"}, 0, "unknown option -x"},
        {{"D", "--level", "2", "-"}, {"D"}, 2, "unknown option -"},
        {{"--levels", "2", "D"}, {}, 0, "unknown option --levels"},
        {{"D", ""}, {"D"}, 0, ""},  // an empty word is no option: passed over as before
    };
    for (const row& r : rows) {
        const Startup::argsrec a = Startup::parseargs(r.args);
        EXPECT_EQ(a.dungeon, r.dungeon);
        EXPECT_EQ(a.level, r.level);
        EXPECT_NE(a.problem.find(r.problem), std::string::npos) << a.problem;
        if (!*r.problem) {
            EXPECT_EQ(a.problem, "");
        }
    }
}

TEST(Savegame, LevelsReachedAndTitles)
{
    std::vector<int> reached;
    std::string problem;
    EXPECT_TRUE(Levellist::parse("level0\nlevel7\nlevel3\nlevel7\n", reached, problem));
    EXPECT_EQ(reached, (std::vector<int>{0, 3, 7}));
    EXPECT_EQ(Levellist::format(reached), "level0\nlevel3\nlevel7\n");
    EXPECT_TRUE(Levellist::parse("", reached, problem));
    EXPECT_TRUE(reached.empty());
    for (const char* bad : {"level0\nlevel01\n", "level\n", "Level2\n", "level2 \n", "level0\n\n", "level99999999\n"}) {
        EXPECT_FALSE(Levellist::parse(bad, reached, problem)) << bad;
        EXPECT_NE(problem.find("is not a level"), std::string::npos);
    }
    const std::vector<std::string> t =
        Levellist::titles("level0 Walking\nlevel2 The wall\tand more\nlevel9 Beyond\njunk\nlevel1\n", 3);
    EXPECT_EQ(t, (std::vector<std::string>{"Walking", "", "The walland more"}));
    EXPECT_EQ(Levellist::label(0, "Walking"), "1. Walking");
    EXPECT_EQ(Levellist::label(1, ""), "Level 2");
    EXPECT_EQ(Levellist::titles("level0 " + std::string(150, 'x'), 1)[0].size(), 100u);
    EXPECT_EQ(Levellist::titles("level0 " + std::string(99, 'x') + "\xc3\xa9\xc3\xa9", 1)[0].size(), 99u)
        << "not cut inside a character";
}

// A dungeon of two levels in a scratch directory, the working directory while
// the test runs (as for the game), and a state folder beside it.
class Kept : public ::testing::Test {
protected:
    void SetUp() override
    {
        old = fs::current_path();
        dir = fs::temp_directory_path() / ("vesk-kept-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "Dungeon" / "Data");
        for (int i = 0; i < 2; ++i)
            Levelwriter::write_level((dir / "Dungeon" / ("level" + std::to_string(i))).string(), makelevel(i));
        fs::current_path(dir / "Dungeon");
        state = (dir / "state").string();
    }
    void TearDown() override
    {
        fs::current_path(old);
        fs::remove_all(dir);
    }
    // What a run keeps, as a run that has ended: the dungeon's lock let go.
    keeprec keep()
    {
        keeprec k = Startup::keepfor(dungeon(2), state.c_str(), nullptr, [this](const std::string& l) { said.push_back(l); });
        k.lock.reset();
        return k;
    }
    // A new game on the dungeon's levels, as start-up has it before the save.
    static gamerec newgame()
    {
        gamerec g;
        g.levels = dungeon(2);
        g.vesk = Game::freshplayer(g.levels[0]);
        return g;
    }
    bool takeup(keeprec& k, gamerec& g, bool use = true)
    {
        return Startup::takeup(k, g, use, [this](const std::string& l) { said.push_back(l); });
    }
    static std::string contents(const fs::path& p)
    {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    fs::path old, dir;
    std::string state;
    std::vector<std::string> said;
};

TEST_F(Kept, SavedAndTakenUp)
{
    keeprec k = keep();
    EXPECT_EQ(k.savefile, state + "/vesk/Dungeon-" + Digest::hex(Digest::bytes(fs::current_path().string().data(),
                                                                                      fs::current_path().string().size())) + ".save");
    EXPECT_EQ(k.dungeon, Digest::dungeon("."));
    EXPECT_EQ(k.reached, std::vector<int>{0});
    gamerec g = underway();
    EXPECT_EQ(Keep::save(k, g), "") << "nothing changed since start: nothing written";
    EXPECT_FALSE(fs::exists(k.savefile));
    k.unsaved = true;
    EXPECT_EQ(Keep::save(k, g), "");
    EXPECT_FALSE(k.unsaved);
    EXPECT_FALSE(fs::exists(k.savefile + ".new"));
    const bytes b = Savegame::encode(g, k.dungeon);
    EXPECT_EQ(contents(k.savefile), std::string(b.begin(), b.end()));

    keeprec k2 = keep();
    gamerec g2 = newgame();
    EXPECT_TRUE(takeup(k2, g2));
    EXPECT_EQ(Savegame::encode(g2, k2.dungeon), b);
    EXPECT_EQ(k2.reached, (std::vector<int>{0, 1})) << "the level it is at counts as reached";
    gamerec g3 = newgame();
    EXPECT_FALSE(takeup(k2, g3, false)) << "a level asked for: not taken up";
    EXPECT_EQ(contents(k.savefile), std::string(b.begin(), b.end())) << "and left as it is";
    EXPECT_TRUE(said.empty());
}

TEST_F(Kept, WhatCannotBeUsedIsSetAsideWithOneLine)
{
    keeprec k = keep();
    k.unsaved = true;
    ASSERT_EQ(Keep::save(k, underway()), "");
    const std::string good = contents(k.savefile);
    struct row {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* why;
    } rows[] = {
        {"damaged", [&](const std::string& p) { std::string s = good; s[s.size() / 2] ^= 1; std::ofstream(p, std::ios::binary) << s; },
         "damaged"},
        {"empty", [&](const std::string& p) { std::ofstream(p, std::ios::binary); }, "empty"},
        {"truncated", [&](const std::string& p) { std::ofstream(p, std::ios::binary) << good.substr(0, 3000); }, "cut short"},
        {"a directory", [&](const std::string& p) { fs::create_directories(p); std::ofstream(p + "/inside") << "x"; }, "a directory"},
        {"a named pipe", [&](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "a named pipe"},
        {"another version", [&](const std::string& p) { std::ofstream(p, std::ios::binary) << "vesk save 9\n" << good.substr(good.find('\n') + 1); },
         "not a save of this version"},
        {"made for another dungeon",
         [&](const std::string& p) {
             gamerec g = underway();
             const bytes b = Savegame::encode(g, "ffffffffffffffff");
             std::ofstream(p, std::ios::binary) << std::string(b.begin(), b.end());
         },
         "another dungeon, or another build of this one"},
        {"at a level the dungeon has not",
         [&](const std::string& p) {
             gamerec g = underway();
             g.levels.push_back(fresh(2));
             g.levels.push_back(fresh(3));
             g.current = 3;
             g.vesk = Game::freshplayer(g.levels[3]);
             Game::settle(g);
             const bytes b = Savegame::encode(g, k.dungeon);
             std::ofstream(p, std::ios::binary) << std::string(b.begin(), b.end());
         },
         "not one of this dungeon's"},
    };
    for (const row& r : rows) {
        for (int n = 1; n <= 2; ++n) {  // the second finds the first's name taken
            said.clear();
            r.make(k.savefile);
            const std::string before = fs::is_regular_file(k.savefile) ? contents(k.savefile) : "";
            gamerec g = newgame();
            EXPECT_FALSE(takeup(k, g)) << r.what;
            ASSERT_EQ(said.size(), 1u) << r.what;
            const std::string aside = k.savefile + ".aside-" + std::to_string(n);
            EXPECT_NE(said[0].find("vesk: save " + k.savefile + ": "), std::string::npos) << said[0];
            EXPECT_NE(said[0].find(r.why), std::string::npos) << said[0];
            EXPECT_NE(said[0].find("moved to " + aside + ", the game starts afresh"), std::string::npos) << said[0];
            EXPECT_FALSE(Store::present(k.savefile)) << r.what;
            EXPECT_TRUE(Store::present(aside)) << r.what;
            if (fs::is_regular_file(aside)) {
                EXPECT_EQ(contents(aside), before) << r.what << ": kept whole";
            }
            EXPECT_EQ(g.current, 0);
            EXPECT_EQ(g.vesk.chances, 5) << "the new game it had";
        }
        for (int n = 1; n <= 2; ++n) fs::remove_all(k.savefile + ".aside-" + std::to_string(n));
    }
    // Then the place is free for the next save.
    k.unsaved = true;
    EXPECT_EQ(Keep::save(k, underway()), "");
    EXPECT_EQ(contents(k.savefile), good);
}

// What is longer than anything the game writes is set aside unread, with its
// length in the line; what the game writes is never refused for its length.
TEST_F(Kept, WhatIsTooLongIsSetAsideUnread)
{
    keeprec k = keep();
    const std::uint64_t longest = Savegame::longest(dungeon(2));
    EXPECT_LT(longest, 100000u) << "a save of these small levels";
    struct row {
        std::string file, what, then;
        std::uint64_t size, cap;
    } rows[] = {
        {k.savefile, "save", "the game starts afresh", 64u << 20, longest},
        {k.savefile, "save", "the game starts afresh", longest + 1, longest},
        {k.levelsfile, "levels reached", "the list starts again", Levellist::maxbytes + 1, Levellist::maxbytes},
    };
    for (const row& r : rows) {
        said.clear();
        { std::ofstream(r.file) << "vesk save 1\n"; }
        fs::resize_file(r.file, r.size);  // sparse: nothing of it is on the disk
        gamerec g = newgame();
        if (r.what == "save") EXPECT_FALSE(takeup(k, g));
        else EXPECT_EQ(keep().reached, std::vector<int>{0});
        ASSERT_EQ(said.size(), 1u) << r.size;
        EXPECT_EQ(said[0], "vesk: " + r.what + " " + r.file + ": the file has " + std::to_string(r.size) + " bytes, more than " +
                               std::to_string(r.cap) + "; moved to " + r.file + ".aside-1, " + r.then);
        EXPECT_EQ(fs::file_size(r.file + ".aside-1"), r.size);
        fs::remove(r.file + ".aside-1");
    }
    // The list of a long dungeon's every level, as the game writes it.
    std::vector<int> all(10000);
    for (int l = 0; l < 10000; ++l) all[static_cast<std::size_t>(l)] = l;
    std::ofstream(k.levelsfile) << Levellist::format(all);
    said.clear();
    EXPECT_EQ(keep().reached, (std::vector<int>{0, 1})) << "the levels this dungeon has";
    EXPECT_TRUE(said.empty()) << said[0];
    all.resize(Levellist::maxlevel + 1);
    for (int l = 0; l <= Levellist::maxlevel; ++l) all[static_cast<std::size_t>(l)] = l;
    EXPECT_EQ(Levellist::maxbytes, Levellist::format(all).size()) << "every level the reader takes, once";
}

// Out of memory while reading the save (a save near the longest a big level
// makes, the memory nearly used up) is one more reason to set it aside: a start
// that always ended there would lock the player out.
TEST_F(Kept, NoMemoryToReadTheSaveSetsItAside)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's own memory does not live under a limit";
#else
    keeprec k = keep();
    gamerec g = newgame();
    g.levels[0] = fixture::room(100, 6, 100);  // 60000 cells: saves of megabytes
    const std::uint64_t size = Savegame::longest(g.levels) - 1;
    ASSERT_GT(size, 2000000u);
    { std::ofstream(k.savefile) << std::string(static_cast<std::size_t>(size), 'x'); }
    auto start = [&] {
        ::malloc_trim(0);
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
        const struct rlimit lim = {now + (256u << 10), now + (256u << 10)};
        ::setrlimit(RLIMIT_AS, &lim);
        const bool taken = takeup(k, g);
        std::fprintf(stderr, "%s\n", said.empty() ? "nothing said" : said[0].c_str());
        std::exit(taken || said.size() != 1 || Store::present(k.savefile) ? 1 : 0);
    };
    EXPECT_EXIT(start(), testing::ExitedWithCode(0),
                "vesk: save " + k.savefile + ": there is not memory enough to read it; moved to " + k.savefile + ".aside-1");
#endif
}

TEST_F(Kept, ANewGameRemovesTheSaveAndKeepsTheLevelsReached)
{
    for (gameresult r : {gameresult::won, gameresult::lost}) {
        keeprec k = keep();
        gamerec g = underway();
        EXPECT_EQ(Keep::outcome(k, g, gameresult::nextlevel), "");
        EXPECT_EQ(contents(k.levelsfile), "level0\nlevel1\n");
        k.unsaved = true;
        ASSERT_EQ(Keep::save(k, g), "");
        EXPECT_EQ(Keep::outcome(k, g, gameresult::caught), "");
        EXPECT_TRUE(fs::exists(k.savefile)) << "a capture goes on";
        k.unsaved = true;
        EXPECT_EQ(Keep::outcome(k, g, r), "");
        EXPECT_FALSE(fs::exists(k.savefile));
        EXPECT_FALSE(k.unsaved) << "the new game is what a start without a save gives";
        EXPECT_EQ(keep().reached, (std::vector<int>{0, 1})) << "what was reached stays reachable";
    }
    keeprec k = keep();
    k.unsaved = true;
    ASSERT_EQ(Keep::save(k, underway()), "");
    EXPECT_EQ(Keep::reset(k), "");
    EXPECT_FALSE(fs::exists(k.savefile)) << "Reset";

    // A dungeon rebuilt shorter offers fewer; a list that cannot be read is set aside.
    std::ofstream(k.levelsfile) << "level0\nlevel1\nlevel5\n";
    EXPECT_EQ(keep().reached, (std::vector<int>{0, 1}));
    std::ofstream(k.levelsfile) << "level0\nlevel1\ngarbage\n";
    said.clear();
    EXPECT_EQ(keep().reached, std::vector<int>{0});
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("vesk: levels reached " + k.levelsfile + ": it cannot be read: line 3 is not a level; moved to " +
                           k.levelsfile + ".aside-1, the list starts again"),
              std::string::npos)
        << said[0];
    EXPECT_EQ(contents(k.levelsfile + ".aside-1"), "level0\nlevel1\ngarbage\n");
}

TEST_F(Kept, ALevelChosenIsANewGameThereSavedAtOnce)
{
    keeprec k = keep();
    gamerec g = underway();
    g.current = 0;
    EXPECT_EQ(Keep::choose(k, g, 1), "");
    EXPECT_EQ(g.current, 1);
    EXPECT_EQ(g.vesk.chances, 5);
    EXPECT_EQ(g.vesk.box.z, 1.75) << "at level 1's start";
    EXPECT_EQ(Savegame::encode(g, k.dungeon).size(), fs::file_size(k.savefile));
    EXPECT_EQ(contents(k.levelsfile), "level0\nlevel1\n");
}

// A failing write is said when it is news: the first, one of another cause,
// or the first after a write went through; the same again at the next pause
// is not said again. Until what was tried last goes through, the game is not
// kept (and the window ends with a status that says so).
TEST_F(Kept, AFailingWriteIsSaidWhenItIsNews)
{
    std::ofstream(dir / "afile") << "x";  // a file where the state folder would be made
    state = (dir / "afile").string();
    keeprec k = keep();
    const gamerec g = underway();
    const std::string save = "vesk: save " + k.savefile + ": ";
    const std::string levels = "vesk: levels reached " + k.levelsfile + ": ";
    const std::string nofolder = "its folder cannot be made: Not a directory";
    const auto directory = [&] {
        fs::remove(k.savefile);
        fs::create_directories(k.savefile);
        return Keep::save(k, g);
    };
    const std::string indirectory = save + "it cannot take the place of the old one: Is a directory; the game is not kept";
    const struct {
        const char* what;
        std::function<std::string()> act;
        std::string said;
        bool kept;
    } steps[] = {
        {"no folder can be made", [&] { return Keep::save(k, g); }, save + nofolder + "; the game is not kept", false},
        {"the same at the next pause", [&] { return Keep::save(k, g); }, "", false},
        {"the levels list fails too", [&] { return Keep::reach(k, 1); }, levels + nofolder + "; they are not kept", false},
        {"the folder can be made: the save and the list go through",
         [&] {
             fs::remove(dir / "afile");
             return Keep::save(k, g);
         },
         "", true},
        {"a directory in the save's place", directory, indirectory, false},
        {"the same again", [&] { return Keep::save(k, g); }, "", false},
        {"it goes", [&] {
             fs::remove(k.savefile);
             return Keep::save(k, g);
         },
         "", true},
        {"the directory is back: said again", directory, indirectory, false},
    };
    for (const auto& step : steps) {
        k.unsaved = true;
        EXPECT_EQ(step.act(), step.said) << step.what;
        EXPECT_EQ(Keep::kept(k), step.kept) << step.what;
        EXPECT_EQ(k.unsaved, !step.kept) << step.what;
    }
    fs::remove_all(k.savefile);
    EXPECT_EQ(contents(k.levelsfile), "level0\nlevel1\n") << "the list that failed went through with the save";

    keeprec none = Startup::keepfor(dungeon(2), nullptr, "relative/home", [](const std::string&) {});
    none.unsaved = true;
    EXPECT_NE(Keep::save(none, g).find("neither XDG_STATE_HOME nor HOME"), std::string::npos);
    EXPECT_EQ(Keep::reach(none, 1), "") << "the same line for the list: said once";
    EXPECT_FALSE(Keep::kept(none));
}

// One game keeps a dungeon at a time: a second one started on it meanwhile
// takes up what is kept and plays, but writes, sets aside and removes nothing,
// and says so once. The levels list only grows, whoever else wrote it.
TEST_F(Kept, ASecondGameOnTheDungeonKeepsNothing)
{
    auto run = [this] { return Startup::keepfor(dungeon(2), state.c_str(), nullptr, [this](const std::string& l) { said.push_back(l); }); };
    keeprec first = run();
    EXPECT_FALSE(first.off);
    first.unsaved = true;
    ASSERT_EQ(Keep::save(first, underway()), "");
    const std::string kept = contents(first.savefile);
    ASSERT_TRUE(said.empty());

    keeprec second = run();
    ASSERT_EQ(said, std::vector<std::string>{"vesk: another game on this dungeon is keeping it; this one plays without keeping anything"});
    EXPECT_TRUE(second.off);
    gamerec g = newgame();
    EXPECT_TRUE(takeup(second, g)) << "it plays where the game was kept";
    second.unsaved = true;
    g.vesk.box.x += 0.5;
    EXPECT_EQ(Keep::save(second, g), "");
    EXPECT_EQ(Keep::reach(second, 1), "");
    EXPECT_EQ(Keep::reset(second), "");
    EXPECT_EQ(contents(first.savefile), kept) << "written over by nothing, removed by nothing";
    EXPECT_FALSE(fs::exists(first.levelsfile));
    // What it cannot use, it leaves for the game that keeps the dungeon.
    std::ofstream(first.savefile, std::ios::binary) << "damaged";
    said.clear();
    gamerec g2 = newgame();
    EXPECT_FALSE(takeup(second, g2));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].substr(0, said[0].find(':', 12) + 1), "vesk: save " + first.savefile + ":");
    EXPECT_EQ(said[0].substr(said[0].size() - 10), "; not used") << said[0];
    EXPECT_EQ(contents(first.savefile), "damaged");
    EXPECT_FALSE(fs::exists(first.savefile + ".aside-1"));

    // The first ends; the next game keeps the dungeon again.
    first = {};
    second = {};
    said.clear();
    keeprec third = run();
    EXPECT_FALSE(third.off);
    EXPECT_TRUE(said.empty());

    // Another game's list, or a longer build's, stays listed when this one adds a level.
    std::ofstream(third.levelsfile) << "level0\nlevel2\nlevel7\n";
    EXPECT_EQ(Keep::reach(third, 1), "");
    EXPECT_EQ(contents(third.levelsfile), "level0\nlevel1\nlevel2\nlevel7\n");
}

TEST_F(Kept, TheStateFolder)
{
    EXPECT_EQ(Savefile::folder("/x/state", "/home/v"), "/x/state/vesk");
    EXPECT_EQ(Savefile::folder("", "/home/v"), "/home/v/.local/state/vesk");
    EXPECT_EQ(Savefile::folder("state", "/home/v"), "/home/v/.local/state/vesk") << "a relative one is not used";
    EXPECT_EQ(Savefile::folder(nullptr, nullptr), "");
    EXPECT_EQ(Savefile::stem("/usr/share/games/vesk").substr(0, 5), "vesk-");
    EXPECT_NE(Savefile::stem("/a/Dungeon"), Savefile::stem("/b/Dungeon")) << "two of one name keep their own";
    EXPECT_EQ(Savefile::stem("/a/My Dungeon;rm").substr(0, 14), "My_Dungeon_rm-");
    EXPECT_EQ(Savefile::stem("/").substr(0, 8), "dungeon-");
}

TEST_F(Kept, StartingAtALevelAskedFor)
{
    keeprec k = keep();
    k.unsaved = true;
    ASSERT_EQ(Keep::save(k, underway()), "");
    const std::string saved = contents(k.savefile);
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    fs::current_path(dir);
    Startup::argsrec a = Startup::parseargs({"Dungeon", "--level", "2"});
    keeprec k2;
    gamerec g = Startup::begin(a, k2, [this](const std::string& l) { said.push_back(l); });
    EXPECT_EQ(g.current, 1);
    EXPECT_EQ(g.vesk.chances, 5);
    EXPECT_EQ(g.vesk.box.z, 1.75);
    EXPECT_EQ(g.pace.lastz, 1.75);
    EXPECT_TRUE(k2.unsaved) << "kept on the way out";
    EXPECT_EQ(k2.reached, (std::vector<int>{0, 1}));
    EXPECT_EQ(contents(k.savefile), saved) << "the save is left until this game replaces it";

    fs::current_path(dir);
    k2.lock.reset();  // that run has ended
    keeprec k3;
    gamerec g3 = Startup::begin(Startup::parseargs({"Dungeon"}), k3, [this](const std::string& l) { said.push_back(l); });
    EXPECT_EQ(Savegame::encode(g3, k3.dungeon), bytes(saved.begin(), saved.end())) << "without --level, the save";
    EXPECT_FALSE(k3.unsaved);
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_TRUE(said.empty());
}

}  // namespace

namespace {

// Two games saved in turn by a child process that is killed with SIGKILL at
// random moments, most of them in the middle of a write: the save that
// remains must be one of the two, whole, every time.
TEST(Savefile, KilledWhileWritingLeavesTheOldOrTheNewWhole)
{
    gamerec g;
    g.levels.push_back(fixture::room(30, 6, 30));  // a level of some size, so that a write takes a while
    g.levels[0].startx = 1.5, g.levels[0].starty = 1.306, g.levels[0].startz = 1.5;
    for (int i = 0; i < 20; ++i) fixture::put_guard(g.levels[0], 3.5 + i, 1.5, 15.5, 9.0 * i);
    g.vesk = Game::freshplayer(g.levels[0]);
    Badguy::setdraws(0);
    const bytes A = Savegame::encode(g, somedungeon);
    for (int i = 0; i < 50; ++i) Game::step(g, 0.02);
    const bytes B = Savegame::encode(g, somedungeon);
    ASSERT_NE(A, B);

    const fs::path dir = fs::temp_directory_path() / ("vesk-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string path = (dir / "vesk" / "kill.save").string();
    ASSERT_EQ(Store::write(path, A.data(), A.size()), "");
    // How long a write takes here, so that the kills fall across writes.
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) ASSERT_EQ(Store::write(path, B.data(), B.size()), "");
    const double write = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 4;
    ASSERT_EQ(Store::write(path, A.data(), A.size()), "");

    std::mt19937 rng(23);
    int old = 0, renewed = 0, midwrite = 0;
#ifdef __SANITIZE_ADDRESS__
    const int kills = 40;  // forking a sanitized process is slow; the plain build kills 300 times
#else
    const int kills = 300;
#endif
    bytes last = A, got;
    for (int i = 0; i < kills; ++i) {
        // The child says when it starts writing, so that the wait below is
        // not spent on the fork (slow for a sanitized process, or on a busy machine).
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(started[0]);
            const char go = 1;
            if (::write(started[1], &go, 1) != 1) ::_exit(1);
            for (;;) {  // writes until it is killed
                Store::write(path, B.data(), B.size());
                Store::write(path, A.data(), A.size());
            }
        }
        ::close(started[1]);
        char go = 0;
        ASSERT_EQ(::read(started[0], &go, 1), 1);
        ::close(started[0]);
        const double wait = std::uniform_real_distribution<double>(0.0, 3.0 * write)(rng);
        ::usleep(static_cast<useconds_t>(wait * 1e6));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        midwrite += Store::present(path + ".new");
        ASSERT_EQ(Regularfile::read(path, 1u << 30, got), "");
        ASSERT_TRUE(got == A || got == B) << "after kill " << i << ": " << got.size() << " bytes, neither save whole";
        ASSERT_NO_THROW(Savegame::decode(got.data(), got.size()));
        (got == last ? old : renewed) += 1;
        last = got;
    }
    std::printf("%d kills: %d left the save as it was, %d the one written since; %d came in the middle of a write (%.1f ms each)\n",
                kills, old, renewed, midwrite, write * 1e3);
    EXPECT_GT(midwrite, kills / 4) << "the kills should fall in the middle of writes";
    // And the next write goes through whatever was left half done.
    EXPECT_EQ(Store::write(path, B.data(), B.size()), "");
    EXPECT_FALSE(Store::present(path + ".new"));
    fs::remove_all(dir);
}

}  // namespace
