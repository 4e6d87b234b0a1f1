// recentre_test.cpp -- sorting the captured pointer's motion events from the warps' own
#include "ui/recentre.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Recentre::pointerstate;

constexpr int cx = 400, cy = 300;  // the centre every warp aims at here

// A step as "dx dy" for a move, "-" for none, and "+warp" when it asks for one.
std::string show(const Recentre::step& r)
{
    return (r.moved ? std::to_string(r.dx) + " " + std::to_string(r.dy) : std::string("-")) +
           (r.warp ? " +warp" : "");
}

// A state whose pointer sat at the centre when the warp numbered serial went out.
pointerstate warpedfrom(int x, int y, unsigned long serial)
{
    pointerstate s;
    Recentre::motion(s, x, y, 0, 0, 1, cx, cy);
    Recentre::warped(s, cx, cy, serial);
    return s;
}

TEST(Recentre, MotionEvents)
{
    struct row {
        const char* what;
        int x, y;
        unsigned long serial;
        const char* expect;
    };
    // The pointer was last seen at (410, 300) and a warp to the centre went out as 10.
    const row rows[] = {
        {"the warp lands on the centre", cx, cy, 10, "-"},
        {"a later serial lands it too", cx, cy, 12, "-"},
        {"a player's move before the warp landed counts from where the pointer was", 415, 302, 9,
         "5 2"},
        // Its own motion merged with the player's move that followed: the move counts
        // from the centre, and the pointer is sent back.
        {"a landing merged with the player's move", 799, 599, 11, "399 299 +warp"},
    };
    for (const row& r : rows) {
        pointerstate s = warpedfrom(410, 300, 10);
        EXPECT_EQ(show(Recentre::motion(s, r.x, r.y, 0, 0, r.serial, cx, cy)), r.expect) << r.what;
    }
}

TEST(Recentre, AMoveAwayFromTheCentreWarpsBackAndOnlyOnce)
{
    pointerstate s;
    EXPECT_EQ(show(Recentre::motion(s, cx, cy, 0, 0, 1, cx, cy)), "-") << "first sight is a reference";
    EXPECT_EQ(show(Recentre::motion(s, 410, 300, 0, 0, 2, cx, cy)), "10 0 +warp");
    Recentre::warped(s, cx, cy, 3);
    EXPECT_EQ(show(Recentre::motion(s, 420, 305, 0, 0, 2, cx, cy)), "10 5") << "a warp is on its way";
    EXPECT_EQ(show(Recentre::motion(s, cx, cy, 0, 0, 3, cx, cy)), "-");
    EXPECT_EQ(show(Recentre::motion(s, cx, cy, 0, 0, 4, cx, cy)), "-") << "still at the centre";
}

TEST(Recentre, AMergedLandingIsSentBackUntilItReachesTheCentre)
{
    pointerstate s = warpedfrom(cx - 7, cy + 4, 10);
    EXPECT_EQ(show(Recentre::motion(s, 799, 599, 0, 0, 11, cx, cy)), "399 299 +warp");
    Recentre::warped(s, cx, cy, 12);
    EXPECT_EQ(show(Recentre::motion(s, cx, cy, 0, 0, 12, cx, cy)), "-");
    EXPECT_FALSE(s.warping);
}

TEST(Recentre, ATargetOutOfReachIsNotChasedForever)
{
    // Every warp lands 20 px short of the centre.
    pointerstate s = warpedfrom(410, 300, 10);
    int warps = 0;
    for (unsigned long serial = 10; serial < 20; serial += 2) {
        const Recentre::step r = Recentre::motion(s, cx - 20, cy, 0, 0, serial, cx, cy);
        if (!r.warp) break;
        ++warps;
        Recentre::warped(s, cx, cy, serial + 2);
    }
    EXPECT_EQ(warps, 2);
    // The player's own move still brings a warp, and a landing on the centre
    // makes landings count again.
    EXPECT_EQ(show(Recentre::motion(s, cx - 10, cy, 0, 0, 30, cx, cy)), "10 0 +warp");
    Recentre::warped(s, cx, cy, 31);
    EXPECT_EQ(show(Recentre::motion(s, cx, cy, 0, 0, 31, cx, cy)), "-");
    Recentre::warped(s, cx, cy, 32);
    EXPECT_EQ(show(Recentre::motion(s, 799, 599, 0, 0, 32, cx, cy)), "399 299 +warp");
}

TEST(Recentre, TheFirstLandingAfterForgettingOnlyTakesAReference)
{
    pointerstate s = warpedfrom(410, 300, 10);
    Recentre::forget(s);
    Recentre::warped(s, cx, cy, 11);
    EXPECT_EQ(show(Recentre::motion(s, 500, 350, 0, 0, 11, cx, cy)), "- +warp");
    Recentre::warped(s, cx, cy, 12);
    EXPECT_EQ(show(Recentre::motion(s, cx, cy, 0, 0, 12, cx, cy)), "-");
}

// A window manager moves the window 32 px under the pointer after the warp landed
// (weston's does on leaving full screen): the pointer's place in the window changes by
// 32 px, but only the player's 10 px are a move.
TEST(Recentre, AWindowMovedUnderAStillPointerTurnsNothing)
{
    pointerstate s;
    Recentre::motion(s, cx, cy, -32, 0, 1, cx, cy);
    EXPECT_EQ(show(Recentre::motion(s, cx - 32 + 10, cy, 0, 0, 2, cx, cy)), "10 0 +warp");
    Recentre::warped(s, cx, cy, 3);
    EXPECT_EQ(show(Recentre::motion(s, cx, cy, 0, 0, 3, cx, cy)), "-");
    EXPECT_EQ(show(Recentre::motion(s, cx + 5, cy - 3, 0, 0, 4, cx, cy)), "5 -3 +warp");
}

}  // namespace
