// report_test.cpp -- what the frame driver and the fire button report: shots hit or wasted,
// pick-ups, jumps, landings, the ground walked, matter coming back, results
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixture.h"
#include "testgame.h"
#include "guards/badguy.h"
#include "main/game.h"
#include "world/update.h"

namespace {

// A room 8 x 4 x 5, a pillar of stone at x 5 (z 2) on both open layers;
// Vesk at (2.5, z 2.5) facing +x (heading 90).
gamerec pillarroom()
{
    const std::vector<std::string> shell = {"########", "########", "########", "########", "########"};
    const std::vector<std::string> open = {"########", "#......#", "#....#.#", "#......#", "########"};
    return fixture::game(fixture::make({shell, open, open, shell}), 2.5, 1.306, 2.5, 90.0);
}

// Plays seconds of steady steps, adding to seen.
gameresult play(gamerec& g, double seconds, reportrec& seen)
{
    gameresult first = gameresult::playing;
    for (int i = 0; i < static_cast<int>(std::lround(seconds / Game::steptime)); ++i) {
        const gameresult r = Game::advance(g, Game::steptime, seen);
        if (first == gameresult::playing) first = r;
    }
    return first;
}

TEST(Report, AShotHitsOrIsWasted)
{
    struct row {
        const char* what;
        double x, heading;
        double dmbefore;     // of the pillar's cell (5, 1, 2), before the press
        bool charge;         // a charge lies in the open cell ahead
        int presses;
        int shots, wasted;
    } rows[] = {
        {"the pillar next to him", 4.5, 90, 0.0, false, 1, 1, 0},
        {"open air", 2.5, 90, 0.0, false, 1, 0, 1},
        {"the outer wall (the open cell in front of it is hit)", 1.5, 270, 0.0, false, 1, 0, 1},
        {"a charge in open air", 2.5, 90, 0.0, true, 1, 1, 0},
        {"the pillar out since an earlier shot", 4.5, 90, 0.5, false, 1, 1, 0},
        {"twice at once: the second finds it fully out", 4.5, 90, 0.0, false, 2, 1, 1},
        {"a third press with too little charge adds nothing", 4.5, 90, 0.0, false, 3, 1, 1},
    };
    for (const row& r : rows) {
        gamerec g = pillarroom();
        levelrec& l = g.levels[0];
        g.vesk.box.x = r.x;
        g.vesk.heading = r.heading;
        if (r.dmbefore > 0.0) {
            cuberec& pillar = Level::getcube(l, 5, 1, 2);
            pillar.dm = r.dmbefore;
            Level::pushfront(l.dmcubes, &pillar);
            Level::touchall(l);
        }
        if (r.charge) fixture::put_free(l, charge_kind, 3.1, 1.075, 2.5);
        reportrec seen;
        for (int i = 0; i < r.presses; ++i) Game::pressbutton(g, seen);
        EXPECT_EQ(seen.shots, r.shots) << r.what;
        EXPECT_EQ(seen.wasted, r.wasted) << r.what;
        const box hull = Vesk::dematterhull(g.vesk);
        EXPECT_EQ(seen.shotplace.x, hull.x) << r.what;
        EXPECT_EQ(seen.shotplace.z, hull.z) << r.what;
    }
}

TEST(Report, WalkingJumpingAndLanding)
{
    gamerec g = pillarroom();
    reportrec seen;
    play(g, 0.5, seen);  // settles on the floor from 0.006 above it
    EXPECT_EQ(seen.landings, 0) << "a drop of 0.006 is no landing";
    EXPECT_EQ(seen.jumps, 0);

    seen = {};
    const double x0 = g.vesk.box.x;
    Vesk::startfwd(g.vesk);
    play(g, 0.6, seen);
    Vesk::endfwd(g.vesk);
    play(g, 0.3, seen);
    EXPECT_NEAR(seen.walked, g.vesk.box.x - x0, 1e-9) << "the ground walked is the distance moved";
    EXPECT_GT(seen.walked, 0.8);
    EXPECT_EQ(seen.jumps, 0);

    // One press of the jump key: up at 2.4, down again after about a second.
    seen = {};
    Vesk::startjump(g.vesk);
    play(g, 0.04, seen);
    Vesk::endjump(g.vesk);
    EXPECT_EQ(seen.jumps, 1);
    play(g, 1.5, seen);
    EXPECT_EQ(seen.jumps, 1);
    EXPECT_EQ(seen.landings, 1);
    EXPECT_NEAR(seen.landspeed, 2.4, 0.15);
    EXPECT_EQ(seen.walked, 0.0) << "no ground walked in the air or standing still";

    // Held, the key jumps again at every landing: each landing and jump counted once.
    seen = {};
    Vesk::startjump(g.vesk);
    play(g, 2.0, seen);
    Vesk::endjump(g.vesk);
    play(g, 1.5, seen);
    EXPECT_EQ(seen.jumps, 3);
    EXPECT_EQ(seen.landings, 3);
    EXPECT_EQ(seen.result, gameresult::playing);
}

TEST(Report, ADropIntoAPitLands)
{
    // Standing on a floor cell that is shot away: the fall to the floor below.
    const std::vector<std::string> solid = {"#####", "#####", "#####", "#####", "#####"};
    const std::vector<std::string> open = {"#####", "#...#", "#...#", "#...#", "#####"};
    gamerec g;
    levelrec l = fixture::make({solid, open, solid, open, open, solid});
    l.startx = 2.5;
    l.starty = 3.306;
    l.startz = 2.5;
    g.levels.push_back(std::move(l));
    g.vesk = Game::freshplayer(g.levels[0]);
    g.vesk.pitch = 55.0;  // looking down at the cell he stands on
    g.pace.steady = true;
    reportrec seen;
    Game::pressbutton(g, seen);
    EXPECT_EQ(seen.shots, 1);
    play(g, 2.0, seen);
    EXPECT_EQ(seen.landings, 1);
    EXPECT_GT(seen.landspeed, 4.0) << "two cubes down";
    EXPECT_LT(g.vesk.box.y, 2.0);
}

TEST(Report, PickUpsAndTheNinthCharge)
{
    struct row {
        int kind;
        int chargesbefore;
        int charges, bribes;
        bool ninth;
    } rows[] = {
        {charge_kind, 3, 1, 0, false},
        {charge_kind, 8, 1, 0, true},
        {charge_kind, 9, 1, 0, false},  // nine already: the teleporter was open before
        {bribe_kind, 3, 0, 1, false},
    };
    for (const row& r : rows) {
        gamerec g = pillarroom();
        g.vesk.charges = r.chargesbefore;
        fixture::put_free(g.levels[0], r.kind, 2.5, 1.075, 2.5);
        reportrec seen;
        play(g, 0.1, seen);
        EXPECT_EQ(seen.charges, r.charges) << r.kind << " " << r.chargesbefore;
        EXPECT_EQ(seen.bribes, r.bribes) << r.kind << " " << r.chargesbefore;
        EXPECT_EQ(seen.ninth, r.ninth) << r.kind << " " << r.chargesbefore;
    }
}

TEST(Report, MatterComesBack)
{
    gamerec g = pillarroom();
    g.vesk.box.x = 4.5;
    reportrec seen;
    Game::pressbutton(g, seen);
    ASSERT_EQ(seen.shots, 1);
    seen = {};
    play(g, 4.9, seen);
    EXPECT_EQ(seen.matterback, 0) << "out for five seconds";
    play(g, 0.2, seen);
    EXPECT_EQ(seen.matterback, 1);
    EXPECT_EQ(seen.backplace.x, 5.5);
    EXPECT_EQ(seen.backplace.y, 1.5);
    EXPECT_EQ(seen.backplace.z, 2.5);

    // An open cell shot at comes back unheard.
    seen = {};
    g.vesk.box.x = 2.5;
    Game::pressbutton(g, seen);
    ASSERT_EQ(seen.wasted, 1);
    play(g, 5.2, seen);
    EXPECT_EQ(seen.matterback, 0);
}

TEST(Report, ResultsAndTheFirstThatEndedPlay)
{
    gamerec g = pillarroom();
    fixture::put_guard(g.levels[0], 3.5, 1.5, 2.5, 0);
    g.vesk.chances = 2;
    reportrec seen;
    Vesk::startfwd(g.vesk);
    gameresult r = gameresult::playing;
    for (int i = 0; i < 50 && r == gameresult::playing; ++i) r = Game::advance(g, Game::steptime, seen);
    EXPECT_EQ(r, gameresult::caught);
    EXPECT_EQ(seen.result, gameresult::caught);
    EXPECT_EQ(g.vesk.box.x, 2.5) << "back at the start";
    EXPECT_LT(seen.walked, 1.0) << "the way back to the start is no walk";
    EXPECT_EQ(seen.landings, 0);
    // Steps after it keep the first result of the report.
    Vesk::endfwd(g.vesk);
    Vesk::startback(g.vesk);
    play(g, 0.1, seen);
    EXPECT_EQ(seen.result, gameresult::caught);
}

// One play of 300 steps, by advance with a report or by step alone; where
// Vesk and the guard were after each step.
std::vector<double> played(bool watched, reportrec& seen)
{
    gamerec g = pillarroom();
    fixture::put_guard(g.levels[0], 5.5, 1.5, 3.5, 90);
    fixture::put_free(g.levels[0], charge_kind, 3.5, 1.075, 2.5);
    Badguy::setdraws(0);  // the guards' random draws the same in both plays
    std::vector<double> track;
    for (int i = 0; i < 300; ++i) {
        if (i == 0) Vesk::startfwd(g.vesk);
        if (i == 20) Vesk::startjump(g.vesk);
        if (i == 40) Vesk::endjump(g.vesk), Vesk::movemouse(g.vesk, 400, 0);
        if (i == 60) Game::pressbutton(g, seen);
        if (watched)
            Game::advance(g, Game::steptime, seen);
        else
            Game::step(g, Game::steptime);
        const badguyrec& guard = *g.levels[0].badguys[0];
        for (double v : {g.vesk.box.x, g.vesk.box.y, g.vesk.box.z, double(g.vesk.charges), guard.box.x,
                         guard.box.z, double(g.levels[0].dmcubes.size())})
            track.push_back(v);
    }
    return track;
}

TEST(Report, WatchingChangesNothingInPlay)
{
    reportrec seen, unused;
    EXPECT_EQ(played(true, seen), played(false, unused));
    EXPECT_GT(seen.walked, 0.5);
    EXPECT_EQ(seen.jumps, 1);
    EXPECT_EQ(seen.charges, 1);
    EXPECT_EQ(seen.shots + seen.wasted, 1);
}

}  // namespace
