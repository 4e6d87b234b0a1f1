// game_test.cpp -- one frame of play and level progression, the fire button, resume and restart
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fixture.h"
#include "world/levelwriter.h"
#include "main/game.h"
#include "world/update.h"

namespace {

// Level n: a small room, its start a little different on every level.
levelrec makelevel(int n)
{
    levelrec l = fixture::room(6, 4, 6);
    l.startx = 2.5;
    l.starty = 1.306;
    // Each level's start lies 0.25 further along z (level 0 at 2.5, level 2 at 3.0), so a check of
    // the player's z shows which level it was placed in.
    l.startz = 2.5 + 0.25 * n;
    // The heading is 10 degrees per level, so a startheading of 20.0 marks makelevel(2): the
    // Ondisk tests use it to tell that the third level file was read.
    l.startheading = 10.0 * n;
    return l;
}

std::vector<levelrec> dungeon(int count)
{
    std::vector<levelrec> levels;
    for (int i = 0; i < count; ++i) levels.push_back(makelevel(i));
    return levels;
}

enum class touching { teleporter, guard, charge, bribe };

TEST(Gamestep, Progression)
{
    // One case per row: the dungeon size and current index, what is put at the player, the charges
    // and chances before, the result expected from one step, the index, chances and charges after,
    // and whether the loader must be called once for a new game.
    struct row {
        const char* what;
        int levels, current;
        touching what_touched;
        int charges, chances;
        gameresult expect;
        int current_after, chances_after, charges_after;
        bool newgame;
    } rows[] = {
        {"teleport out of level 1 of 3", 3, 1, touching::teleporter, 9, 3, gameresult::nextlevel, 2, 3, 0, false},
        {"teleport out of the only level", 1, 0, touching::teleporter, 9, 3, gameresult::won, 0, 5, 0, true},
        {"teleport out of the last of 3", 3, 2, touching::teleporter, 11, 2, gameresult::won, 0, 5, 0, true},
        {"teleporter with 8 charges", 3, 1, touching::teleporter, 8, 3, gameresult::playing, 1, 3, 8, false},
        {"caught with 2 chances", 3, 1, touching::guard, 4, 2, gameresult::caught, 1, 1, 4, false},
        {"caught with the last chance", 3, 1, touching::guard, 4, 1, gameresult::lost, 0, 5, 0, true},
        {"charge", 2, 1, touching::charge, 4, 2, gameresult::playing, 1, 2, 5, false},
        {"bribe", 2, 1, touching::bribe, 4, 2, gameresult::playing, 1, 3, 4, false},
    };
    for (const row& r : rows) {
        gamerec g;
        g.levels = dungeon(r.levels);
        g.current = r.current;
        g.time = 123.0;
        levelrec& here = g.levels[r.current];
        // The player is moved to x 3.5, away from the start, and given vx 0.2, so afterwards it is
        // either back at the level's start with vx 0 or has walked on past 3.5.
        g.vesk = Game::freshplayer(here);
        g.vesk.box.x = 3.5;  // away from the start, on the same floor
        g.vesk.vx = 0.2;
        g.vesk.charges = r.charges;
        g.vesk.chances = r.chances;
        // Charge 0.5 and pitch 12 are markers. A new game resets them to 1.0 and 0.0; otherwise
        // the step only adds 0.07 per second of dt, giving 0.5 + 0.07 * 0.011 = 0.50077.
        g.vesk.charge = 0.5;
        g.vesk.pitch = 12.0;
        const double pz = g.vesk.box.z;
        // Each object goes at the player's x and z, at a height fitting its kind, so the single
        // step touches it.
        switch (r.what_touched) {
        case touching::teleporter: fixture::put_free(here, teleporter_kind, 3.5, 1.48, pz); break;
        case touching::guard: fixture::put_guard(here, 3.5, 1.5, pz, 0); break;
        case touching::charge: fixture::put_free(here, charge_kind, 3.5, 1.075, pz); break;
        case touching::bribe: fixture::put_free(here, bribe_kind, 3.5, 1.1, pz); break;
        }
        int loads = 0;
        // The loader counts its calls and returns a two-level dungeon. A new game then has 2
        // levels, while a kept game keeps r.levels, so the size check below tells the two apart.
        auto fresh = [&loads] {
            ++loads;
            return dungeon(2);
        };
        // In the rows, 9 charges are enough to use a teleporter but 8 are not. A catch costs a
        // chance: 2 become 1 and the level continues, but 1 means lost, a fresh game with 5
        // chances and 0 charges. A charge adds one charge, and a bribe adds one chance.
        EXPECT_EQ(Game::step(g, 0.011, fresh), r.expect) << r.what;
        EXPECT_EQ(loads, r.newgame ? 1 : 0) << r.what;
        EXPECT_EQ(g.current, r.current_after) << r.what;
        EXPECT_EQ(g.vesk.chances, r.chances_after) << r.what;
        EXPECT_EQ(g.vesk.charges, r.charges_after) << r.what;
        // step leaves g.time alone; only update reads the time of day into it.
        EXPECT_EQ(g.time, 123.0) << r.what;
        const levelrec& now = g.levels[g.current];
        if (r.newgame) {
            EXPECT_EQ(g.levels.size(), 2u) << r.what;
            EXPECT_EQ(now.clock, 0.0) << r.what << ": levels freshly made";
            EXPECT_EQ(g.vesk.charge, 1.0) << r.what;
            EXPECT_EQ(g.vesk.pitch, 0.0) << r.what;
        } else {
            EXPECT_EQ(g.levels.size(), static_cast<size_t>(r.levels)) << r.what;
            EXPECT_NEAR(g.vesk.charge, 0.5 + 0.07 * 0.011, 1e-12) << r.what << ": charge carries over";
            EXPECT_EQ(g.vesk.pitch, 12.0) << r.what;
        }
        // A new game, a next level and a catch all put the player at the now current level's
        // start, at rest.
        const bool atstart = r.newgame || r.expect == gameresult::nextlevel || r.expect == gameresult::caught;
        if (atstart) {
            EXPECT_EQ(g.vesk.box.x, now.startx) << r.what;
            EXPECT_EQ(g.vesk.box.y, now.starty) << r.what;
            EXPECT_EQ(g.vesk.box.z, now.startz) << r.what;
            EXPECT_EQ(g.vesk.heading, now.startheading) << r.what;
            EXPECT_EQ(g.vesk.vx, 0.0) << r.what;
        } else {
            EXPECT_GT(g.vesk.box.x, 3.5) << r.what << ": still walking where it was";
        }
    }
}

// The first step teleports out of level 0. Its clock took that frame's 0.05, while level 1's clock
// stays 0. The next step advances only level 1.
TEST(Gamestep, TheLevelLeftBehindKeepsItsState)
{
    gamerec g;
    g.levels = dungeon(2);
    g.vesk = Game::freshplayer(g.levels[0]);
    g.vesk.charges = 9;
    fixture::put_free(g.levels[0], teleporter_kind, 2.5, 1.48, 2.5);
    EXPECT_EQ(Game::step(g, 0.05, [] { return dungeon(2); }), gameresult::nextlevel);
    EXPECT_DOUBLE_EQ(g.levels[0].clock, 0.05);
    EXPECT_EQ(g.levels[1].clock, 0.0);
    EXPECT_EQ(Game::step(g, 0.05, [] { return dungeon(2); }), gameresult::playing);
    EXPECT_DOUBLE_EQ(g.levels[0].clock, 0.05);
    EXPECT_DOUBLE_EQ(g.levels[1].clock, 0.05);
}

// Even with the player set walking by startfwd, a zero or negative dt must leave the clock,
// position and speed unchanged.
TEST(Gamestep, NoTimeNoFrame)
{
    // The time of day can step back; a frame without positive dt changes nothing.
    for (double dt : {0.0, -0.5}) {
        gamerec g;
        g.levels = dungeon(1);
        g.vesk = Game::freshplayer(g.levels[0]);
        Vesk::startfwd(g.vesk);
        const veskrec before = g.vesk;
        EXPECT_EQ(Game::step(g, dt, [] { return dungeon(1); }), gameresult::playing);
        EXPECT_EQ(g.levels[0].clock, 0.0);
        EXPECT_EQ(g.vesk.box.z, before.box.z);
        EXPECT_EQ(g.vesk.vz, before.vz);
    }
}

TEST(Gameupdate, MeasuresTheTimeOfDay)
{
    gamerec g;
    g.levels = dungeon(1);
    g.vesk = Game::freshplayer(g.levels[0]);
    // g.time is set 0.25 s back, so update must advance the clock by that gap plus the little time
    // the call itself took, and set g.time to the current time.
    const double before = Game::now();
    g.time = before - 0.25;
    EXPECT_EQ(Game::update(g), gameresult::playing);
    const double after = Game::now();
    EXPECT_GE(g.time, before);
    EXPECT_LE(g.time, after);
    EXPECT_GE(g.levels[0].clock, 0.25);
    EXPECT_LE(g.levels[0].clock, 0.25 + (after - before) + 1e-6);

    // resumeplaying sets g.time to the current time, so the time spent paused is not played.
    Game::resumeplaying(g);
    EXPECT_GE(g.time, after);
    EXPECT_LE(g.time, Game::now());
}

// A frame of a few microseconds, as right after Resume: ground friction
// 0.01/dt would be far above 1 and fling a walking player and the guards.
TEST(Gameupdate, AFrameUnderTenMillisecondsWaitsForTheNext)
{
    gamerec g;
    g.levels = dungeon(1);
    g.vesk = Game::freshplayer(g.levels[0]);
    g.vesk.vz = -1.0;  // walking speed kept from before a pause
    const double z = g.vesk.box.z;
    Game::resumeplaying(g);
    // Right after resume the gap is a few microseconds, under the 10 ms minimum. update then does
    // nothing and keeps g.time, so the gap carries over into the next frame.
    const double resumed = g.time;
    EXPECT_EQ(Game::update(g), gameresult::playing);
    EXPECT_EQ(g.time, resumed) << "the short frame's time is kept for the next";
    EXPECT_EQ(g.vesk.box.z, z);
    EXPECT_EQ(g.vesk.vz, -1.0);
    EXPECT_EQ(g.levels[0].clock, 0.0);

    // Moving g.time 20 ms back makes a full frame. The clock advances by about 0.02, friction
    // damps vz below 1, and z moves at most 0.02 at that speed.
    g.time = Game::now() - 0.02;
    Game::update(g);
    EXPECT_GT(g.levels[0].clock, 0.0199);
    EXPECT_LT(std::fabs(g.vesk.vz), 1.0) << "friction damps";
    EXPECT_LT(z - g.vesk.box.z, 0.02 + 1e-9);
}

TEST(Pressbutton, ChargeAndShots)
{
    struct row {
        double charge;
        int presses;
        double charge_after;
        int shots;
    } rows[] = {{0.39, 1, 0.39, 0}, {0.4, 1, 0.0, 1}, {1.0, 2, 0.2, 2}, {1.0, 3, 0.2, 2}};
    for (const row& r : rows) {
        gamerec g;
        g.levels = dungeon(2);
        g.current = 1;
        g.vesk = Game::freshplayer(g.levels[1]);
        g.vesk.charge = r.charge;
        // After the first press the player turns to heading 0 and steps back to z 3.2, so a second
        // shot lands on a different cell.
        g.vesk.heading = 90;  // at the cell (3, 1, 2) ahead, then at (2, 1, 2) from further back
        for (int i = 0; i < r.presses; ++i) {
            Game::pressbutton(g);
            g.vesk.heading = 0;
            g.vesk.box.z = 3.2;
        }
        EXPECT_NEAR(g.vesk.charge, r.charge_after, 1e-12) << r.charge << " x" << r.presses;
        EXPECT_EQ(g.levels[1].dmcubes.size(), static_cast<size_t>(r.shots)) << r.charge << " x" << r.presses;
        EXPECT_TRUE(g.levels[0].dmcubes.empty()) << "only the current level";
        if (r.shots > 0) {
            // The newest shot's cell is first in dmcubes, so with two shots the first cell hit,
            // (3, 1, 2), is last.
            EXPECT_EQ(g.levels[1].dmcubes.back(), &Level::getcube(g.levels[1], 3, 1, 2));
        }
        if (r.shots > 1) {
            EXPECT_EQ(g.levels[1].dmcubes.front(), &Level::getcube(g.levels[1], 2, 1, 2));
        }
    }
}

TEST(Pressbutton, ShotIntoTheFarCorner)
{
    // Up against the far walls, looking up into the corner: the shot box
    // reaches past the grid. The hit cell stays inside and nothing throws.
    gamerec g;
    g.levels.push_back(fixture::room(5, 3, 5));
    levelrec& l = g.levels[0];
    // In a 5x5 room the player stands at 3.91, 3.91 near the far corner, faces heading 135 and has
    // pitch -55.
    l.startx = 3.91, l.starty = 1.3, l.startz = 3.91, l.startheading = 135;
    g.vesk = Game::freshplayer(l);
    g.vesk.pitch = -55;
    ASSERT_NO_THROW(Game::pressbutton(g));
    ASSERT_EQ(l.dmcubes.size(), 1u);
    EXPECT_EQ(l.dmcubes[0], &Level::getcube(l, 3, 1, 3));
    // A step after that shot must still play normally with the damaged cell in the list.
    EXPECT_EQ(Game::step(g, 0.011, [] { return dungeon(1); }), gameresult::playing);
}

// A dungeon written to a scratch directory with the level writer; the test
// runs inside it and goes back where it was afterwards.
class Ondisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        old = std::filesystem::current_path();
        // mkdtemp replaces the XXXXXX in place, so dir takes the unique name from tmpl.
        char tmpl[] = "/tmp/vesk-game-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::filesystem::create_directory(dir / "Data");
        // Three level files, level0 to level2, are written from makelevel. The game, loading with
        // no loader of its own, finds them once the current directory is dir.
        for (int i = 0; i < 3; ++i) Levelwriter::write_level((dir / ("level" + std::to_string(i))).string(), makelevel(i));
        std::filesystem::current_path(dir);
    }
    void TearDown() override
    {
        // The old directory is restored before the scratch directory is removed, so the process is
        // never left inside a deleted directory.
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path old, dir;
};

TEST_F(Ondisk, RestartReadsTheLevelsAgain)
{
    gamerec g;
    g.levels = dungeon(1);
    g.current = 0;
    g.time = 55.5;
    g.vesk.chances = 1;
    g.vesk.charge = 0.1;
    // restart reads the three files, resets chances to 5 and charge to 1, and puts the player at
    // level 0's start. The time of day is kept.
    Game::restart(g);
    ASSERT_EQ(g.levels.size(), 3u);
    EXPECT_EQ(g.current, 0);
    EXPECT_EQ(g.time, 55.5);
    EXPECT_EQ(g.vesk.chances, 5);
    EXPECT_EQ(g.vesk.charge, 1.0);
    EXPECT_EQ(g.vesk.box.z, g.levels[0].startz);
    EXPECT_EQ(g.levels[2].startheading, 20.0);
}

TEST_F(Ondisk, LossWithoutALoaderReadsTheFiles)
{
    gamerec g;
    g.levels = dungeon(2);
    g.current = 1;
    g.vesk = Game::freshplayer(g.levels[1]);
    g.vesk.chances = 1;
    fixture::put_guard(g.levels[1], g.vesk.box.x, 1.5, g.vesk.box.z, 0);
    // step with no loader argument must still start a new game after a loss, from the files.
    EXPECT_EQ(Game::step(g, 0.011), gameresult::lost);
    EXPECT_EQ(g.levels.size(), 3u);
    EXPECT_EQ(g.current, 0);
    EXPECT_EQ(g.vesk.chances, 5);
}

// A win on the last level: the new game comes from the files too, not from
// the levels in memory (here two, the last with its teleporter at the start).
TEST_F(Ondisk, WinWithoutALoaderReadsTheFiles)
{
    gamerec g;
    g.levels = dungeon(2);
    g.current = 1;
    // The clock of 77 on level 0 shows that the levels in memory were replaced: the fresh level 0
    // reads 0.
    g.levels[0].clock = 77.0;
    g.vesk = Game::freshplayer(g.levels[1]);
    g.vesk.charges = 9;
    fixture::put_free(g.levels[1], teleporter_kind, g.vesk.box.x, 1.48, g.vesk.box.z);
    EXPECT_EQ(Game::step(g, 0.011), gameresult::won);
    ASSERT_EQ(g.levels.size(), 3u);
    EXPECT_EQ(g.current, 0);
    EXPECT_EQ(g.vesk.charges, 0);
    EXPECT_EQ(g.levels[0].clock, 0.0);
    // The level 1 that is read from file has no free objects, unlike the in-memory one that held
    // the teleporter.
    EXPECT_TRUE(g.levels[1].freeobjs.empty());
    EXPECT_EQ(g.levels[2].startheading, 20.0);
    EXPECT_EQ(g.vesk.box.z, g.levels[0].startz);
}

}  // namespace
