// pad_test.cpp -- a gamepad's state into the player's actions: dead zones, the look curve,
// the left stick's sectors, the trigger and buttons by their edges, letting go
#include "ui/pad.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Pad::padstate stick(double x, double y)
{
    Pad::padstate s;
    s.axis[Pad::leftx] = x;
    s.axis[Pad::lefty] = y;
    return s;
}

// "forward,left" for the directions held; "-" for none.
std::string shown(const std::vector<bool>& h)
{
    static const char* const names[] = {"forward", "back", "left", "right", "jump"};
    std::string out;
    for (int d = 0; d < Pad::directions; ++d)
        if (h[d]) out += (out.empty() ? "" : ",") + std::string(names[d]);
    return out.empty() ? "-" : out;
}

TEST(Pad, DeadZoneAndCurve)
{
    struct row {
        double in, dead, curved;
    } rows[] = {
        {0.0, 0.0, 0.0},    {0.2, 0.0, 0.0},       {-0.25, 0.0, 0.0},  // at rest, drifting
        {0.625, 0.5, 0.25}, {-0.625, -0.5, -0.25},                     // half way past the zone
        {1.0, 1.0, 1.0},    {-1.0, -1.0, -1.0},    {1.5, 1.0, 1.0},    // full, and past it
    };
    for (const row& r : rows) {
        EXPECT_NEAR(Pad::outofdead(r.in), r.dead, 1e-9) << r.in;
        EXPECT_NEAR(Pad::curve(Pad::outofdead(r.in)), r.curved, 1e-9) << r.in;
    }
}

TEST(Pad, LeftStickSectorsAndA)
{
    struct row {
        double x, y;
        const char* held;
    } rows[] = {
        {0, 0, "-"},
        {0.15, -0.15, "-"},            // 0.21 off centre: inside the dead zone
        {0.2, -0.2, "forward,right"},  // 0.28: past it
        {0, -1, "forward"},
        {0, 1, "back"},
        {-1, 0, "left"},
        {1, 0, "right"},
        {0.7, -0.7, "forward,right"},
        {-0.7, 0.7, "back,left"},
        {0.3, -1, "forward"},  // 17 degrees off straight ahead: still straight
        {0.5, -1, "forward,right"},
        {0, -0.3, "forward"},
    };
    for (const row& r : rows) EXPECT_EQ(shown(Pad::held(stick(r.x, r.y))), r.held) << r.x << "," << r.y;
    Pad::padstate s = stick(0, -1);
    s.button[Pad::a] = true;
    EXPECT_EQ(shown(Pad::held(s)), "forward,jump");
}

TEST(Pad, StepGivesEdgesOnly)
{
    Pad::tracker t;
    Pad::padstate s = stick(0, -1);
    Pad::changes c = Pad::step(t, s, 0.01);
    ASSERT_EQ(c.pressed.size(), 1u);
    EXPECT_EQ(c.pressed[0], Pad::forward);
    c = Pad::step(t, s, 0.01);  // held: nothing new
    EXPECT_TRUE(c.pressed.empty());
    EXPECT_TRUE(c.released.empty());
    s = stick(1, 0);  // forward to right in one tick
    c = Pad::step(t, s, 0.01);
    ASSERT_EQ(c.pressed.size(), 1u);
    EXPECT_EQ(c.pressed[0], Pad::right);
    ASSERT_EQ(c.released.size(), 1u);
    EXPECT_EQ(c.released[0], Pad::forward);

    // The trigger fires once per pull; Start and A count when pressed, not while held.
    s.axis[Pad::righttrigger] = 0.9;
    s.button[Pad::start] = true;
    s.button[Pad::a] = true;
    c = Pad::step(t, s, 0.01);
    EXPECT_TRUE(c.fire);
    EXPECT_TRUE(c.start);
    EXPECT_TRUE(c.a);
    c = Pad::step(t, s, 0.01);
    EXPECT_FALSE(c.fire);
    EXPECT_FALSE(c.start);
    EXPECT_FALSE(c.a);
    s.axis[Pad::righttrigger] = 0.4;  // let go past half way, then pulled again
    Pad::step(t, s, 0.01);
    s.axis[Pad::righttrigger] = 0.6;
    EXPECT_TRUE(Pad::step(t, s, 0.01).fire);

    // Gone or paused: what it held is let go, once.
    const std::vector<Pad::direction> gone = Pad::letgo(t);
    ASSERT_EQ(gone.size(), 2u);
    EXPECT_EQ(gone[0], Pad::right);
    EXPECT_EQ(gone[1], Pad::jump);
    EXPECT_TRUE(Pad::letgo(t).empty());
    // Still held after a pause: pressed again at the next step; Start and the trigger
    // held through it do not count again (Start would resume the pause it made).
    c = Pad::step(t, s, 0.01);
    EXPECT_EQ(c.pressed.size(), 2u);
    EXPECT_FALSE(c.start);
    EXPECT_FALSE(c.fire);
}

TEST(Pad, LookTurnsBySpeedCurveAndTime)
{
    struct row {
        double x, y, speed;
        bool invert;
        int turnx, turny;  // over one second in ticks of a hundredth
    } rows[] = {
        {0, 0, 1, false, 0, 0},      {0.2, -0.2, 1, false, 0, 0},   // dead zone
        {1, 0, 1, false, 1000, 0},                                  // full right
        {-1, 0, 1, false, -1000, 0}, {0.625, 0, 1, false, 250, 0},  // half way past the zone: a quarter
        {0, -1, 1, false, 0, -1000},                                // up looks up
        {0, -1, 1, true, 0, 1000},                                  // inverted
        {1, 0, 2, false, 2000, 0},                                  // look speed
        {0.3, 0, 1, false, 4, 0},  // slow turns still add up through the carried fraction
    };
    for (const row& r : rows) {
        Pad::tracker t;
        Pad::padstate s;
        s.axis[Pad::rightx] = r.x;
        s.axis[Pad::righty] = r.y;
        int x = 0, y = 0;
        for (int i = 0; i < 100; ++i) {
            const Pad::changes c = Pad::step(t, s, 0.01, r.speed, r.invert);
            x += c.turnx;
            y += c.turny;
        }
        EXPECT_NEAR(x, r.turnx, 1) << r.x << "," << r.y;
        EXPECT_NEAR(y, r.turny, 1) << r.x << "," << r.y;
    }
    // A stall turns no further than a tenth of a second.
    Pad::tracker t;
    Pad::padstate s;
    s.axis[Pad::rightx] = 1;
    EXPECT_EQ(Pad::step(t, s, 5.0).turnx, 100);
}

}  // namespace

namespace {

// The bind lines' pad inputs decide what the pad does; A still counts as A (boxes, start).
TEST(Pad, BoundInputs)
{
    Bindings::table t = Bindings::defaults();
    ASSERT_EQ(Bindings::parseline("jump key:space pad:b", t), "");
    ASSERT_EQ(Bindings::parseline("fire pad:rightshoulder pad:lefttrigger", t), "");
    ASSERT_EQ(Bindings::parseline("forward key:Up pad:dpad-up", t), "");
    ASSERT_EQ(Bindings::parseline("pause none pad:none", t), "");
    ASSERT_EQ(Bindings::parseline("fullscreen key:F11 pad:back", t), "");
    struct row {
        int button;  // pressed alone, or -1
        int axis;    // pulled fully, or -1
        const char* seen;
    } rows[] = {
        {Pad::a, -1, "a"},  // no longer jumps
        {Pad::b, -1, "+jump"},
        {Pad::dpadup, -1, "+forward"},
        {-1, Pad::lefty, "-"},  // the stick up: forward is on the d-pad now
        {Pad::rightshoulder, -1, "fire"},
        {-1, Pad::lefttrigger, "fire"},
        {-1, Pad::righttrigger, "-"},
        {Pad::start, -1, "-"},
        {Pad::backbutton, -1, "fullscreen"},
    };
    for (const row& r : rows) {
        Pad::tracker tr;
        Pad::padstate s;
        if (r.button >= 0) s.button[r.button] = true;
        if (r.axis >= 0) s.axis[r.axis] = r.axis == Pad::lefty ? -1 : 1;
        const Pad::changes c = Pad::step(tr, s, 0.01, 1, false, t);
        std::string seen;
        static const char* const names[] = {"forward", "back", "left", "right", "jump"};
        for (Pad::direction d : c.pressed) seen += std::string(seen.empty() ? "" : " ") + "+" + names[d];
        if (c.fire) seen += std::string(seen.empty() ? "" : " ") + "fire";
        if (c.start) seen += std::string(seen.empty() ? "" : " ") + "start";
        if (c.fullscreen) seen += std::string(seen.empty() ? "" : " ") + "fullscreen";
        if (c.a) seen += std::string(seen.empty() ? "" : " ") + "a";
        EXPECT_EQ(seen.empty() ? "-" : seen, r.seen) << r.button << "/" << r.axis;
    }
}

// The Controls dialog binds what the pad newly holds, by its bind-line name, once per press.
TEST(Pad, NewInputsToBind)
{
    Pad::tracker tr;
    Pad::padstate s;
    s.button[Pad::y] = true;
    s.axis[Pad::lefttrigger] = 0.8;
    s.axis[Pad::leftx] = -1;
    s.button[Pad::guide] = true;  // no bind line names it
    std::string seen;
    for (const std::string& in : Pad::step(tr, s, 0.01).inputs) seen += in + " ";
    EXPECT_EQ(seen, "y lefttrigger leftstick-left ");
    EXPECT_TRUE(Pad::step(tr, s, 0.01).inputs.empty());
    s.button[Pad::y] = false;
    s.axis[Pad::rightx] = 1;  // the right stick turns: it is no input to bind
    EXPECT_TRUE(Pad::step(tr, s, 0.01).inputs.empty());
    s.button[Pad::y] = true;
    ASSERT_EQ(Pad::step(tr, s, 0.01).inputs.size(), 1u);
}

}  // namespace
