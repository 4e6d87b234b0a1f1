// heaptrim_test.cpp -- when the window gives freed memory back: after every ten seconds of
// play (paused time not counted), and in a pause once the redraws have stopped
#include "ui/heaptrim.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// 'd': a frame is drawn; 'p', 'g': a timer tick in pause or in game mode, which
// trims or not.
struct event {
    char what;
    double now;
    bool trims = false;
};

void run(const char* what, std::initializer_list<event> events)
{
    Heaptrim::clock c;
    int i = 0;
    for (const event& e : events) {
        if (e.what == 'd')
            Heaptrim::drawn(c, e.now);
        else
            EXPECT_EQ(Heaptrim::due(c, e.what == 'p', e.now), e.trims) << what << ", event " << i;
        ++i;
    }
}

TEST(Heaptrim, PlayTrimsEveryIntervalPausedTimeNotCounted)
{
    run("every interval, not every tick", {{'g', 100.0, true},
                                           {'d', 100.0},
                                           {'g', 100.01},
                                           {'g', 109.99},
                                           {'g', 110.0, true},
                                           {'g', 115.0},
                                           {'g', 120.0, true}});
    // Ten minutes paused must not make the first tick of play trim.
    run("a pause holds the clock", {{'g', 100.0, true},
                                    {'g', 105.0},
                                    {'p', 106.0},
                                    {'p', 700.0},
                                    {'g', 700.1},
                                    {'g', 709.0},
                                    {'g', 710.0, true}});
    run("a clock set back counts from the new time",
        {{'g', 5000.0, true}, {'g', 100.0}, {'g', 109.0}, {'g', 110.0, true}});
}

TEST(Heaptrim, PauseTrimsOnceTheFramesStop)
{
    run("the game starts paused, its first frame drawn",
        {{'d', 0.0}, {'p', 0.01}, {'p', 0.19}, {'p', 0.25, true}, {'p', 0.3}, {'p', 900.0}});
    run("pausing after play", {{'g', 50.0, true},
                               {'d', 50.0},
                               {'g', 55.0},
                               {'d', 55.0},
                               {'p', 55.1},
                               {'p', 55.3, true},
                               {'p', 60.0}});
    // A resize redraws many times: one trim once it is over, not one per redraw.
    run("redraws in a pause", {{'p', 10.0},
                               {'d', 10.5},
                               {'p', 10.6},
                               {'d', 10.65},
                               {'p', 10.7},
                               {'d', 10.75},
                               {'p', 10.9},
                               {'p', 11.0, true},
                               {'p', 11.5}});
    run("no frame, no trim", {{'p', 0.0}, {'p', 1.0}, {'p', 1000.0}});
    run("a clock set back in a pause", {{'d', 5000.0}, {'p', 100.0}, {'p', 100.3, true}});
}

}  // namespace
