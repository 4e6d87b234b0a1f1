// heaptrim_test.cpp -- when the window gives freed memory back: once per pause, and
// after every ten seconds of play, paused time not counted
#include "ui/heaptrim.h"

#include <gtest/gtest.h>

namespace {

struct tickcase {
    bool paused;
    double now;
    bool trims;
};

// Runs the ticks in order on one clock; each row says whether that tick trims.
void run(const char* what, std::initializer_list<tickcase> ticks)
{
    Heaptrim::clock c;
    int i = 0;
    for (const tickcase& t : ticks) {
        EXPECT_EQ(Heaptrim::due(c, t.paused, t.now), t.trims) << what << ", tick " << i;
        ++i;
    }
}

TEST(Heaptrim, OncePerPauseAndEveryIntervalOfPlay)
{
    run("the game starts paused",
        {{true, 1000.0, true}, {true, 1000.1, false}, {true, 2000.0, false}, {false, 2000.1, false}});
    run("play trims every interval, not every tick", {{true, 0.0, true},
                                                      {false, 0.01, false},
                                                      {false, 9.99, false},
                                                      {false, 10.0, true},
                                                      {false, 15.0, false},
                                                      {false, 20.0, true}});
    run("each pause trims once, however long it lasts", {{false, 100.0, true},
                                                         {false, 101.0, false},
                                                         {true, 102.0, true},
                                                         {true, 103.0, false},
                                                         {false, 104.0, false},
                                                         {true, 105.0, true},
                                                         {true, 500.0, false}});
    // Ten minutes paused must not make the first tick of play trim.
    run("paused time does not count as play", {{true, 0.0, true},
                                               {false, 5.0, false},
                                               {true, 6.0, true},
                                               {true, 600.0, false},
                                               {false, 600.1, false},
                                               {false, 609.0, false},
                                               {false, 610.0, true}});
    run("a clock set back trims at once rather than never", {{true, 5000.0, true},
                                                             {false, 5001.0, false},
                                                             {false, 100.0, true},
                                                             {false, 105.0, false},
                                                             {false, 110.0, true}});
}

}  // namespace
