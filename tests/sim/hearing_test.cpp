// hearing_test.cpp -- walls between two places, the guards heard, the sounds a report asks for
#include <gtest/gtest.h>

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

TEST(Hearing, AttenuationIsOpenALsInverseClampedModel)
{
    EXPECT_EQ(Sound::attenuation(0.0), 1.0);
    EXPECT_EQ(Sound::attenuation(Sound::refdistance), 1.0);
    EXPECT_DOUBLE_EQ(Sound::attenuation(Sound::refdistance * 3), 1.0 / 3.0);  // rolloff 1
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
