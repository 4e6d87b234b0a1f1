// hearing_test.cpp -- walls between two places, the guards heard, the sounds a report asks for
#include <gtest/gtest.h>

#include <cmath>  // hypot, log10
#include <string>
#include <vector>

#include "fixture.h"
#include "main/game.h"
#include "sound/hearing.h"

namespace {

// Layer 1 (z rows, x columns): a wall at x 4 from z 1 to 3, a door at z 4;
// a second wall at x 6. Layers 0 and 2 are solid.
levelrec walled()
{
    const std::vector<std::string> solid(7, std::string(9, '#'));
    const std::vector<std::string> open = {
        "#########",
        "#...#.#.#",
        "#...#.#.#",
        "#...#.#.#",
        "#.......#",
        "#.......#",
        "#########",
    };
    return fixture::make({solid, open, solid});
}

TEST(Hearing, WallsAlongTheLine)
{
    levelrec l = walled();
    struct row {
        const char* what;
        placerec a, b;
        int walls;
    } rows[] = {
        {"same cell", {1.2, 1.5, 1.5}, {1.8, 1.5, 1.5}, 0},
        {"open air along x", {1.5, 1.5, 4.5}, {7.5, 1.5, 4.5}, 0},
        {"one wall", {2.5, 1.5, 2.5}, {5.5, 1.5, 2.5}, 1},
        {"two walls", {2.5, 1.5, 2.5}, {7.5, 1.5, 2.5}, 2},
        {"two walls, the other way", {7.5, 1.5, 2.5}, {2.5, 1.5, 2.5}, 2},
        {"counting stops at most", {1.5, 1.5, 2.5}, {7.5, 1.5, 2.5}, 1},  // with most 1
        {"slanting past the wall's end through the door row", {3.5, 1.5, 4.5}, {5.5, 1.5, 4.9}, 0},
        {"slanting through the wall", {3.5, 1.5, 4.6}, {5.5, 1.5, 3.5}, 1},
        {"slanting along the wall: two of its cells", {3.5, 1.5, 4.2}, {5.5, 1.5, 2.5}, 2},
        {"through the floor", {2.5, 1.5, 2.5}, {2.5, -0.5, 2.5}, 1},  // leaves the grid below: stops
        {"ending inside the floor: the end's own cell is not counted", {2.5, 1.5, 2.5}, {2.5, 0.2, 2.5}, 0},
    };
    for (const row& r : rows) {
        const int most = std::string(r.what) == "counting stops at most" ? 1 : 3;
        EXPECT_EQ(Sound::walls(l, r.a, r.b, most), r.walls) << r.what;
    }
    // A wall swung out of reality is air.
    cuberec& w = Level::getcube(l, 4, 1, 2);
    w.dm = 0.5;
    EXPECT_EQ(Sound::walls(l, {2.5, 1.5, 2.5}, {5.5, 1.5, 2.5}), 0);
}

TEST(Hearing, GuardsNearestFirstMuffledAndWithinBudget)
{
    levelrec l = walled();
    badguyrec* open = fixture::put_guard(l, 2.5, 1.5, 4.5, 0);    // 2 away in the open
    badguyrec* behind = fixture::put_guard(l, 5.5, 1.5, 2.5, 0);  // behind one wall
    const placerec eye{2.5, 1.5, 2.5};
    std::vector<Sound::voicerec> v = Sound::voices(l, eye);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].guard, open);
    EXPECT_EQ(v[0].walls, 0);
    EXPECT_EQ(v[0].gainhf, 1.0);
    EXPECT_EQ(v[1].guard, behind);
    EXPECT_EQ(v[1].walls, 1);
    EXPECT_LT(v[1].gainhf, 0.2) << "a wall takes the highs";
    EXPECT_LT(v[1].gain, v[0].gain);

    // Many guards close by: the nearest mostguards, together within the budget.
    levelrec hall = fixture::room(30, 3, 30);
    for (int i = 0; i < 12; ++i) fixture::put_guard(hall, 3.5 + i, 1.5, 3.5, 0);
    fixture::put_guard(hall, 27.5, 1.5, 27.5, 0);  // beyond hearing
    v = Sound::voices(hall, {2.5, 1.5, 3.5});
    ASSERT_EQ(v.size(), static_cast<std::size_t>(Sound::mostguards));
    double sum = 0.0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].guard->box.x, 3.5 + i) << "nearest first";
        sum += v[i].gain * Sound::attenuation(v[i].guard->box.x - 2.5);
    }
    EXPECT_LE(sum, Sound::guardsbudget + 1e-12);
    EXPECT_GT(sum, Sound::guardsbudget * 0.99) << "scaled down to the budget, not below it";
}

// How loud one guard is to the player: its voice's gain after the distance,
// and its highs, with the eye at (2.5, 1.5, 2.5).
struct loudness {
    double gain, highs;
};
loudness heard(levelrec (*make)(), double x, double z)
{
    levelrec l = make();
    fixture::put_guard(l, x, 1.5, z, 0);
    const placerec eye{2.5, 1.5, 2.5};
    const std::vector<Sound::voicerec> v = Sound::voices(l, eye);
    EXPECT_EQ(v.size(), 1u);
    if (v.empty()) return {0.0, 0.0};
    const double gain = v[0].gain * Sound::attenuation(std::hypot(x - eye.x, z - eye.z));
    return {gain, gain * v[0].gainhf};
}

double decibels(double ratio) { return 20.0 * std::log10(ratio); }

TEST(Hearing, NearerIsLouderAndAWallLowersIt)
{
    levelrec (*hall)() = [] { return fixture::room(30, 3, 5); };
    auto open = [hall](double d) { return heard(hall, 2.5 + d, 2.5); };
    // Within arm's reach a guard is as loud as it gets; from 1.5 units on,
    // each doubling of the distance takes 6 dB (inverse distance).
    EXPECT_EQ(open(0.5).gain, open(1.5).gain);
    EXPECT_NEAR(decibels(open(3.0).gain / open(1.5).gain), -6.02, 0.3);
    EXPECT_NEAR(decibels(open(16.0).gain / open(8.0).gain), -6.02, 0.3);
    double last = open(1.5).gain;
    for (double d : {2.0, 4.0, 8.0, 12.0, 20.0}) {
        EXPECT_LT(open(d).gain, last) << "nearer is louder: " << d;
        last = open(d).gain;
    }
    levelrec far = hall();
    EXPECT_TRUE(Sound::voices(far, {2.5, 1.5, 2.5}).empty());
    fixture::put_guard(far, 27.5, 1.5, 2.5, 0);
    EXPECT_TRUE(Sound::voices(far, {2.5, 1.5, 2.5}).empty()) << "25 units away: not heard";

    // Three units away in the open, behind one wall, behind two (walled()):
    // a wall takes a few dB of the whole and most of the highs, a second more.
    const loudness clear = heard(walled, 2.5, 5.5), one = heard(walled, 5.5, 2.5);
    const loudness two = heard(walled, 7.5, 2.5), twofree = open(5.0);
    EXPECT_DOUBLE_EQ(clear.gain, open(3.0).gain);
    EXPECT_EQ(clear.highs, clear.gain) << "nothing muffles the open";
    EXPECT_LT(decibels(one.gain / clear.gain), -3.0);
    EXPECT_GT(decibels(one.gain / clear.gain), -8.0);
    EXPECT_LT(decibels(one.highs / clear.highs), -15.0);
    EXPECT_LT(decibels(two.gain / twofree.gain), decibels(one.gain / clear.gain) - 2.0);
    EXPECT_LT(two.highs / twofree.highs, one.highs / clear.highs);
}

TEST(Hearing, CuesOfAReport)
{
    Sound::earrec ear;
    reportrec r;
    r.played = 0.02;
    r.shots = 1;
    r.shotplace = {3.0, 1.5, 2.0};
    r.charges = 1;
    r.ninth = true;
    std::vector<Sound::cuerec> c = Sound::cues(r, ear);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].sound, Sound::shot);
    EXPECT_FALSE(c[0].atlistener);
    EXPECT_EQ(c[0].place.x, 3.0);
    EXPECT_EQ(c[1].sound, Sound::ninth) << "the ninth charge instead of a charge";
    EXPECT_TRUE(c[1].atlistener);

    // Nothing reported, nothing played.
    EXPECT_TRUE(Sound::cues(reportrec{}, ear).empty());
}

TEST(Hearing, FootstepsFollowTheGroundWalked)
{
    // Ticks of 11 ms with the steady pace: every other one plays no step. At 2
    // units/s a step every 0.3 s, whatever the ticks.
    Sound::earrec ear;
    int steps = 0;
    double t = 0.0, leftover = 0.0;
    std::vector<double> when;
    for (int i = 0; i < 300; ++i) {
        t += 0.011;
        leftover += 0.011;
        reportrec r;
        while (leftover >= 0.02) {
            leftover -= 0.02;
            r.played += 0.02;
            r.walked += 0.04;
        }
        for (const Sound::cuerec& c : Sound::cues(r, ear))
            if (c.sound == Sound::footstep) {
                ++steps;
                when.push_back(t);
            }
    }
    EXPECT_NEAR(steps, 3.3 * 2.0 / Sound::stridelength, 1.0);
    for (std::size_t i = 1; i < when.size(); ++i) EXPECT_NEAR(when[i] - when[i - 1], 0.3, 0.025);
    ASSERT_FALSE(when.empty());
    EXPECT_LT(when[0], 0.12) << "the first step soon after starting";

    // Standing still a while: the next walk starts with a step again soon.
    reportrec still;
    still.played = 0.02;
    Sound::cues(still, ear);
    reportrec walk;
    walk.played = 0.1;
    walk.walked = 0.2;
    ASSERT_EQ(Sound::cues(walk, ear).size(), 1u);
}

TEST(Hearing, OutcomeCues)
{
    struct row {
        gameresult r;
        std::vector<Sound::soundname> sounds;
    } rows[] = {
        {gameresult::playing, {}},
        {gameresult::nextlevel, {Sound::teleport, Sound::levelwon}},
        {gameresult::won, {Sound::teleport, Sound::gamewon}},
        {gameresult::caught, {Sound::caught}},
        {gameresult::lost, {Sound::gamelost}},
    };
    for (const row& r : rows) {
        std::vector<Sound::soundname> got;
        for (const Sound::cuerec& c : Sound::outcomecues(r.r)) got.push_back(c.sound);
        EXPECT_EQ(got, r.sounds) << static_cast<int>(r.r);
    }
}

TEST(Hearing, EverySoundHasAName)
{
    for (int i = 0; i < Sound::soundcount; ++i) {
        const auto s = static_cast<Sound::soundname>(i);
        EXPECT_EQ(Sound::byname(Sound::name(s)), s);
    }
    EXPECT_EQ(Sound::byname("nosuch"), Sound::soundcount);
    EXPECT_TRUE(Sound::looped(Sound::guard));
    EXPECT_FALSE(Sound::looped(Sound::shot));
}

}  // namespace
