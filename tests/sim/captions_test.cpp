// captions_test.cpp -- the captions of what is heard: where a sound comes from, how long a
// caption stays, the four lines, the guards' lines following them, a pause, scripted play
#include "sound/captions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fixture.h"
#include "testgame.h"
#include "main/game.h"

namespace {

std::vector<std::string> texts(const Captions::captionsrec& c)
{
    std::vector<std::string> out;
    for (const Captions::linerec& l : Captions::lines(c)) out.push_back(l.text);
    return out;
}

// A tick of `played` seconds with nothing in it but what `fill` adds.
reportrec tick(double played)
{
    reportrec r;
    r.played = played;
    return r;
}

TEST(Captions, WhereASoundComesFrom)
{
    // Heading 0 looks along -z, heading 90 along +x; the eye at (5.5, 1.5, 5.5).
    struct row {
        const char* what;
        double heading;
        placerec at;
        int walls;
        const char* words;
    } rows[] = {
        {"ahead", 0, {5.5, 1.5, 1.5}, 0, ", ahead"},
        {"to the left", 0, {1.5, 1.5, 5.5}, 0, ", left"},
        {"to the right", 0, {9.5, 1.5, 5.5}, 0, ", right"},
        {"behind", 0, {5.5, 1.5, 9.5}, 0, ", behind"},
        {"ahead and a little right is ahead", 0, {7.0, 1.5, 1.0}, 0, ", ahead"},
        {"past 45 degrees it is right", 0, {9.0, 1.5, 2.4}, 0, ", right"},
        {"behind and a little left is behind", 0, {4.5, 1.5, 10.0}, 0, ", behind"},
        {"turned to +x, -z is left", 90, {5.5, 1.5, 1.5}, 0, ", left"},
        {"turned to +x, +x is ahead", 90, {9.5, 1.5, 5.5}, 0, ", ahead"},
        {"turned to -x (a heading past a turn), +z is left", 270 + 720, {5.5, 1.5, 9.5}, 0, ", left"},
        {"close by", 0, {3.5, 1.5, 5.5}, 0, ", left, near"},
        {"straight overhead: no side, near", 0, {5.6, 3.0, 5.4}, 0, ", near"},
        {"far overhead: nothing to say but the height", 0, {5.5, 9.5, 5.5}, 0, ""},
        {"one wall between", 0, {9.5, 1.5, 5.5}, 1, ", right, through a wall"},
        {"walls between", 0, {5.5, 1.5, 9.5}, 3, ", behind, through walls"},
    };
    for (const row& r : rows) {
        const Vesk::eyerec eye{5.5, 1.5, 5.5, r.heading, 0.0};
        EXPECT_EQ(Captions::where(eye, r.at, r.walls), r.words) << r.what;
    }
    EXPECT_EQ(Captions::caption(Sound::guard, ", left"), "[guard, left]");
    EXPECT_EQ(Captions::caption(Sound::shot), "[shot]");
    // Every sound has its own words.
    std::vector<std::string> seen;
    for (int s = 0; s < Sound::soundcount; ++s) {
        const std::string c = Captions::caption(static_cast<Sound::soundname>(s));
        EXPECT_EQ(c.front(), '[');
        EXPECT_EQ(c.back(), ']');
        EXPECT_EQ(std::count(seen.begin(), seen.end(), c), 0) << c;
        seen.push_back(c);
    }
}

// Layer 1 of walled(): a wall at x 4 from z 1 to 3, the rest of the room open.
levelrec walled()
{
    const std::vector<std::string> solid(7, std::string(9, '#'));
    const std::vector<std::string> open = {
        "#########", "#...#...#", "#...#...#", "#...#...#", "#.......#", "#.......#", "#########",
    };
    return fixture::make({solid, open, solid});
}

TEST(Captions, GuardsFollowedWhileHeard)
{
    levelrec l = walled();
    const Vesk::eyerec eye{2.5, 1.5, 2.5, 0.0, 0.0};         // west of the wall, looking -z
    badguyrec* g = fixture::put_guard(l, 6.5, 1.5, 2.5, 0);  // east, behind the wall
    Captions::captionsrec c;
    Captions::hear(c, tick(0.02), l, eye);
    EXPECT_EQ(texts(c), std::vector<std::string>{"[guard, right, through a wall]"});

    // It walks round the wall's end to behind Vesk, then close: its line follows it.
    g->box.x = 2.5, g->box.z = 5.5;
    Captions::hear(c, tick(0.02), l, eye);
    EXPECT_EQ(texts(c), std::vector<std::string>{"[guard, behind]"});
    g->box.x = 1.5, g->box.z = 2.5;
    Captions::hear(c, tick(0.02), l, eye);
    EXPECT_EQ(texts(c), std::vector<std::string>{"[guard, left, near]"});
    // It stays as long as it is heard, far longer than a caption of one sound.
    for (int i = 0; i < 500; ++i) Captions::hear(c, tick(0.02), l, eye);
    ASSERT_EQ(Captions::lines(c).size(), 1u);
    EXPECT_EQ(Captions::lines(c)[0].alpha, 1.0);

    // A second guard with the same words shares the line; a third elsewhere has its own.
    fixture::put_guard(l, 1.2, 1.5, 3.0, 0);
    fixture::put_guard(l, 2.5, 1.5, 1.2, 0);
    Captions::hear(c, tick(0.02), l, eye);
    EXPECT_EQ(texts(c), (std::vector<std::string>{"[guards, left, near]", "[guard, ahead, near]"}));

    // Out of hearing, its line goes at once.
    levelrec hall = fixture::room(40, 3, 5);
    badguyrec* far = fixture::put_guard(hall, 10.5, 1.5, 2.5, 0);
    const Vesk::eyerec halleye{2.5, 1.5, 2.5, 90.0, 0.0};
    Captions::captionsrec h;
    Captions::hear(h, tick(0.02), hall, halleye);
    EXPECT_EQ(texts(h), std::vector<std::string>{"[guard, ahead]"});
    far->box.x = 2.5 + Sound::hearingrange + 1.0;
    Captions::hear(h, tick(0.02), hall, halleye);
    EXPECT_TRUE(texts(h).empty());

    // A pause takes every line away; the next tick brings the guard back.
    far->box.x = 10.5;
    Captions::hear(h, tick(0.02), hall, halleye);
    Captions::pause(h);
    EXPECT_TRUE(texts(h).empty());
    Captions::hear(h, tick(0.0), hall, halleye);
    EXPECT_EQ(texts(h), std::vector<std::string>{"[guard, ahead]"});
}

TEST(Captions, OneSoundLastsThreeSecondsOfPlayAndFades)
{
    levelrec l = fixture::room(5, 3, 5);
    const Vesk::eyerec eye{2.5, 1.5, 2.5, 0.0, 0.0};
    Captions::captionsrec c;
    reportrec shot = tick(0.0);
    shot.shots = 1;
    Captions::hear(c, shot, l, eye);
    struct step {
        double played;  // then
        std::size_t lines;
        double alpha;
    } steps[] = {
        {1.0, 1, 1.0},    // 1 s
        {1.0, 1, 1.0},    // 2 s: full until the last second
        {0.5, 1, 0.5},    // 2.5 s: half faded
        {0.25, 1, 0.25},  // 2.75 s
        {0.25, 0, 0.0},   // 3 s: gone
    };
    for (const step& s : steps) {
        Captions::hear(c, tick(s.played), l, eye);
        const std::vector<Captions::linerec> lines = Captions::lines(c);
        ASSERT_EQ(lines.size(), s.lines) << "at " << c.clock;
        if (s.lines) {
            EXPECT_NEAR(lines[0].alpha, s.alpha, 1e-9) << "at " << c.clock;
        }
    }

    // The same sound again before it has gone stays on its line, full for three seconds
    // more: footsteps walking on are one line.
    reportrec walk = tick(0.5);
    walk.walked = 0.7;
    for (int i = 0; i < 8; ++i) Captions::hear(c, walk, l, eye);
    ASSERT_EQ(texts(c), std::vector<std::string>{"[footsteps]"});
    Captions::hear(c, tick(2.5), l, eye);
    EXPECT_EQ(texts(c).size(), 1u) << "3 s after the last step, not the first";
    Captions::hear(c, tick(0.5), l, eye);
    EXPECT_TRUE(texts(c).empty());
}

TEST(Captions, FourLinesTheNewestAtTheBottom)
{
    levelrec l = fixture::room(9, 3, 9);
    const Vesk::eyerec eye{4.5, 1.5, 4.5, 0.0, 0.0};
    Captions::captionsrec c;
    const auto with = [](auto set) {
        reportrec r = tick(0.1);
        set(r);
        return r;
    };
    Captions::hear(c, with([](reportrec& r) { r.shots = 1; }), l, eye);
    Captions::hear(c, with([](reportrec& r) { r.charges = 1; }), l, eye);
    Captions::hear(c, with([](reportrec& r) { r.bribes = 1; }), l, eye);
    Captions::hear(c, with([](reportrec& r) { r.jumps = 1; }), l, eye);
    EXPECT_EQ(texts(c), (std::vector<std::string>{"[shot]", "[charge]", "[bribe]", "[jump]"}));
    Captions::hear(c, with([](reportrec& r) {
                       r.matterback = 1;
                       r.backplace = {1.5, 1.5, 4.5};
                   }),
                   l, eye);
    EXPECT_EQ(texts(c),
              (std::vector<std::string>{"[charge]", "[bribe]", "[jump]", "[matter swings back, left]"}));
    // The ninth charge is the teleporter opening, not a charge; several sounds of one tick
    // all come.
    Captions::hear(c, with([](reportrec& r) {
                       r.ninth = true;
                       r.charges = 1;
                       r.wasted = 1;
                   }),
                   l, eye);
    EXPECT_EQ(texts(c), (std::vector<std::string>{"[jump]", "[matter swings back, left]",
                                                  "[shot into nothing]", "[teleporter opens]"}));
    Captions::outcome(c, gameresult::nextlevel);
    EXPECT_EQ(texts(c), (std::vector<std::string>{"[shot into nothing]", "[teleporter opens]", "[teleporter]",
                                                  "[level won]"}));
}

// A room 9 x 4 x 7, Vesk at x 4.5 facing +x, the wall at x 5 before him; beyond it and
// one more cell of stone, a guard shut in a cell of its own at x 7.
gamerec walledroom()
{
    const std::vector<std::string> shell(7, std::string(9, '#'));
    const std::vector<std::string> open = {
        "#########", "#....####", "#....####", "#....##.#", "#....####", "#....####", "#########",
    };
    return fixture::game(fixture::make({shell, open, open, shell}), 4.5, 1.306, 3.5, 90.0);
}

TEST(Captions, ScriptedPlay)
{
    gamerec g = walledroom();
    fixture::put_guard(g.levels[0], 7.5, 1.5, 3.5, 0);
    Captions::captionsrec c;
    struct seenrec {
        double at;
        std::string text;
    };
    std::vector<seenrec> came;  // each caption as it first shows, with the time of play
    std::vector<std::string> last;
    double shotat = -1.0, played = 0.0;
    for (int i = 0; i < 400; ++i) {  // 8 s of steady steps
        reportrec seen;
        if (i == 25) {
            g.vesk.charge = 1.0;
            Game::pressbutton(g, seen);
            shotat = played;
        }
        Game::advance(g, Game::steptime, seen);
        played += seen.played;
        Captions::hear(c, seen, g);
        const std::vector<std::string> now = texts(c);
        for (const std::string& t : now)
            if (std::find(last.begin(), last.end(), t) == last.end()) came.push_back({played, t});
        last = now;
        ASSERT_LE(now.size(), static_cast<std::size_t>(Captions::mostlines));
    }
    std::string all;
    for (const seenrec& s : came) all += std::to_string(s.at) + " " + s.text + "\n";
    const auto first = [&came](const std::string& t) {
        for (const seenrec& s : came)
            if (s.text == t) return s.at;
        return -1.0;
    };
    const auto count = [&came](const std::string& t) {
        return std::count_if(came.begin(), came.end(), [&t](const seenrec& s) { return s.text == t; });
    };
    EXPECT_NEAR(first("[guard, ahead, through walls]"), Game::steptime, 1e-9) << "from the first tick\n"
                                                                              << all;
    EXPECT_NEAR(first("[shot]"), shotat + Game::steptime, 1e-9) << "in the tick of the press\n" << all;
    EXPECT_EQ(count("[shot]"), 1) << all;
    // With the wall out one stone is left between; it comes back after five seconds, ahead
    // and a unit away, and the guard is behind two again.
    EXPECT_NEAR(first("[guard, ahead, through a wall]"), shotat + Game::steptime, 1e-9) << all;
    const double back = first("[matter swings back, ahead, near]");
    EXPECT_NEAR(back, shotat + 5.0, 0.1) << all;
    EXPECT_EQ(count("[guard, ahead, through walls]"), 2) << all;
    // At the end, 8 s in: the shot's caption long gone, the guard still heard on the line
    // it has had from the start, the matter's below it, newer, fading (2.5 s old).
    EXPECT_EQ(last, (std::vector<std::string>{"[guard, ahead, through walls]",
                                              "[matter swings back, ahead, near]"}))
        << all;
    ASSERT_EQ(Captions::lines(c).size(), 2u);
    EXPECT_EQ(Captions::lines(c)[0].alpha, 1.0);
    EXPECT_NEAR(Captions::lines(c)[1].alpha, 0.5, 0.03);
}

}  // namespace
