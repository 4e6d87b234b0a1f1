// pace_test.cpp -- the steady pace: fixed steps whatever the frame time, the catch-up cap, the drawn eye
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixture.h"
#include "testgame.h"
#include "main/game.h"
#include "world/update.h"

namespace {

// A long hall, Vesk at its -x end facing +x (heading 90).
gamerec hall(bool steady)
{
    return fixture::game(fixture::room(60, 4, 5), 2.5, 1.3, 2.5, 90.0, steady);
}

// Units per second walked forward over the second of two seconds of ticks of
// frametime each (the first second reaches the steady speed).
double walkingspeed(bool steady, double frametime)
{
    gamerec g = hall(steady);
    Vesk::startfwd(g.vesk);
    double t = 0.0, x1 = 0.0, t1 = 0.0;
    while (t < 2.0) {
        Game::advance(g, frametime);
        t += frametime;
        if (t1 == 0.0 && t >= 1.0) {
            x1 = g.vesk.box.x;
            t1 = t;
        }
    }
    return (g.vesk.box.x - x1) / (t - t1);
}

TEST(Pace, SteadyWalkingSpeedIsTheSameAtEveryFrameTime)
{
    const double frametimes[] = {0.005, 0.011, 0.017, 0.025, 0.04};
    std::vector<double> speeds;
    for (double ft : frametimes) speeds.push_back(walkingspeed(true, ft));
    for (std::size_t i = 0; i < speeds.size(); ++i) {
        EXPECT_NEAR(speeds[i], 2.0, 0.2) << "frame time " << frametimes[i];
        for (double other : speeds) EXPECT_LT(std::fabs(speeds[i] - other), 0.1 * other) << frametimes[i];
    }
    // The fault it mends: one update per tick makes the pace follow the frame rate.
    EXPECT_GT(walkingspeed(false, 0.011), 2.0 * walkingspeed(false, 0.025));
}

// Steps counted by the level clock, which each adds steptime to.
int steps(const gamerec& g) { return static_cast<int>(std::lround(g.levels[0].clock / Game::steptime)); }

TEST(Pace, WholeStepsOfWhatWasMeasured)
{
    gamerec g = hall(true);
    struct row {
        double elapsed;
        int steps;       // in all so far
        double leftover;
    } rows[] = {
        {0.005, 0, 0.005}, {0.005, 0, 0.010}, {0.011, 1, 0.001}, {0.07, 4, 0.011},
        {-1.0, 4, 0.011},  // the clock set back plays nothing and loses nothing
        {5.0, 14, 0.0},    // a long hitch plays at most maxcatchup, the rest is dropped
    };
    for (const row& r : rows) {
        EXPECT_EQ(Game::advance(g, r.elapsed), gameresult::playing);
        EXPECT_EQ(steps(g), r.steps) << r.elapsed;
        EXPECT_NEAR(g.pace.leftover, r.leftover, 1e-9) << r.elapsed;
    }
    EXPECT_EQ(Game::advance(g, std::nan("")), gameresult::playing);
    EXPECT_EQ(steps(g), 14);
}

TEST(Pace, AStepThatEndsPlayEndsTheTick)
{
    gamerec g = hall(true);
    fixture::put_guard(g.levels[0], 2.5 + 0.45, 1.5, 2.5, 0.0);  // touching Vesk
    g.vesk.box.x = 2.6;
    Game::settle(g);
    EXPECT_EQ(Game::advance(g, 0.15), gameresult::caught);
    EXPECT_EQ(steps(g), 1) << "nothing is played after the capture";
    EXPECT_EQ(g.pace.leftover, 0.0);
    const veskrec seen = Game::drawnplayer(g);
    EXPECT_EQ(seen.box.x, 2.5) << "the eye is where the capture put Vesk, not between";
    EXPECT_EQ(seen.box.x, g.vesk.box.x);
}

TEST(Pace, TheEyeIsDrawnBetweenTheLastTwoSteps)
{
    gamerec g = hall(true);
    Vesk::startfwd(g.vesk);
    Game::advance(g, 0.5);
    const double before = g.pace.lastx, now = g.vesk.box.x;
    ASSERT_GT(now - before, 0.01);
    Game::advance(g, 0.01);  // half a step waits
    g.vesk.heading = 123.0;  // a turn since the last step shows at once
    const veskrec seen = Game::drawnplayer(g);
    EXPECT_NEAR(seen.box.x, before + 0.5 * (now - before), 1e-12);
    EXPECT_EQ(seen.heading, 123.0);
    EXPECT_EQ(seen.box.z, g.vesk.box.z);

    g.pace.steady = false;
    EXPECT_EQ(Game::drawnplayer(g).box.x, g.vesk.box.x) << "the measured-time pacing draws the player as he is";
}

// Off, advance is the base game's frame: one update of the measured time.
TEST(Pace, OffIsOneUpdateOfTheMeasuredTime)
{
    gamerec a = hall(false), b = hall(false);
    Vesk::startfwd(a.vesk);
    Vesk::startfwd(b.vesk);
    for (double dt : {0.033, 0.011, 0.5, 0.017}) {
        Game::advance(a, dt);
        Game::step(b, dt);
        EXPECT_EQ(a.vesk.box.x, b.vesk.box.x);
        EXPECT_EQ(a.levels[0].clock, b.levels[0].clock);
    }
}

// With the steady pace a tick of a few microseconds (the first after Resume)
// is measured and kept like any other; it cannot fling anybody.
TEST(Pace, SteadyUpdateKeepsEveryTick)
{
    gamerec g = hall(true);
    Game::resumeplaying(g);
    g.time = g.time - 0.005;
    const double before = g.time;
    EXPECT_EQ(Game::update(g), gameresult::playing);
    EXPECT_GT(g.time, before);
    EXPECT_GE(g.pace.leftover, 0.005);
    EXPECT_EQ(steps(g), 0);
}

// The tick measure at given clock readings: with the pace off a tick under
// 10 ms plays nothing and its time counts in the next; with it on every tick
// is measured; a clock set back plays nothing either way.
TEST(Pace, TheTickMeasureWithThePaceOnAndOff)
{
    const double last = 1000.0;
    struct row {
        bool steady;
        std::vector<double> ticks;  // seconds after last
        std::vector<double> played;
        double time;  // g.time after the ticks, seconds after last
    } rows[] = {
        {false, {0.25}, {0.25}, 0.25},
        {false, {0.0101}, {0.0101}, 0.0101},
        {false, {0.0099}, {0.0}, 0.0},
        {false, {0.0}, {0.0}, 0.0},
        {false, {0.000005, 0.006, 0.012}, {0.0, 0.0, 0.012}, 0.012},
        {false, {-1.0}, {0.0}, -1.0},
        {true, {0.005}, {0.005}, 0.005},
        {true, {0.000005, 0.006}, {0.000005, 0.006 - 0.000005}, 0.006},
        {true, {0.0}, {0.0}, 0.0},
        {true, {-1.0}, {0.0}, -1.0},
    };
    for (const row& r : rows) {
        gamerec g;
        g.pace.steady = r.steady;
        g.time = last;
        for (std::size_t i = 0; i < r.ticks.size(); ++i)
            EXPECT_NEAR(Game::measure(g, last + r.ticks[i]), r.played[i], 1e-9)
                << "steady " << r.steady << ", tick " << i << " at " << r.ticks[i];
        EXPECT_NEAR(g.time - last, r.time, 1e-9) << "steady " << r.steady << ", ticks to " << r.ticks.back();
    }
}

}  // namespace
