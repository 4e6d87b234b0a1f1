// pads_test.cpp -- gamepads through SDL's virtual joysticks: sticks and buttons into walking,
// turning and firing, pads plugged in and pulled out mid-walk, several at once, a raw pad
#include "ui/pads.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// SDL's own numbering for a virtual pad in its database.
enum { lx, ly, rx, ry, lt, rt };
constexpr int button_a = SDL_CONTROLLER_BUTTON_A, button_start = SDL_CONTROLLER_BUTTON_START;

struct PadsTest : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(Pads::open()) << SDL_GetError(); }
    void TearDown() override { Pads::close(); }
};

int attach(SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER, int axes = 6, int buttons = 15)
{
    const int index = SDL_JoystickAttachVirtual(type, axes, buttons, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    return index;
}

// The virtual pad's joystick, as SDL opened it for us (the last one plugged).
SDL_Joystick* joystick(int index)
{
    return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
}

// "id:+forward -back fire start a turn=10,0" for everything polled; "" for nothing.
std::string shown(const std::vector<Pads::padchanges>& all)
{
    static const char* const names[] = {"forward", "back", "left", "right", "jump"};
    std::string out;
    for (const Pads::padchanges& p : all) {
        const Pad::changes& c = p.changes;
        std::string s;
        for (Pad::direction d : c.pressed) s += std::string(s.empty() ? "" : " ") + "+" + names[d];
        for (Pad::direction d : c.released) s += std::string(s.empty() ? "" : " ") + "-" + names[d];
        if (c.fire) s += std::string(s.empty() ? "" : " ") + "fire";
        if (c.start) s += std::string(s.empty() ? "" : " ") + "start";
        if (c.a) s += std::string(s.empty() ? "" : " ") + "a";
        if (c.turnx || c.turny)
            s += std::string(s.empty() ? "" : " ") + "turn=" + std::to_string(c.turnx) + "," +
                 std::to_string(c.turny);
        out += (out.empty() ? "" : "; ") + s;
    }
    return out;
}

TEST_F(PadsTest, SticksAndButtonsTable)
{
    const int index = attach();
    EXPECT_EQ(shown(Pads::poll(0.01)), "");  // plugged in, at rest
    ASSERT_EQ(Pads::count(), 1);
    SDL_Joystick* j = joystick(index);
    ASSERT_NE(j, nullptr);
    struct row {
        int axis;  // -1 - button for a button
        int value;
        const char* seen;
    } rows[] = {
        {ly, -32768, "+forward"},
        {ly, -32768, ""},       // held: nothing new
        {lx, 32767, "+right"},  // diagonal: forward and right
        {ly, 0, "-forward"},
        {lx, 6000, "-right"},  // inside the dead zone
        {lx, 0, ""},
        {rx, 32767, "turn=10,0"},  // full over for a hundredth of a second
        {rx, 5000, ""},            // dead zone: stops at once
        {ry, -32768, "turn=0,-10"},
        {ry, 0, ""},
        {rt, 32767, "fire"},
        {rt, 32767, ""},
        {rt, 0, ""},
        {-1 - button_a, 1, "+jump a"},
        {-1 - button_a, 0, "-jump"},
        {-1 - button_start, 1, "start"},
        {-1 - button_start, 0, ""},
    };
    for (const row& r : rows) {
        if (r.axis >= 0)
            SDL_JoystickSetVirtualAxis(j, r.axis, static_cast<Sint16>(r.value));
        else
            SDL_JoystickSetVirtualButton(j, -1 - r.axis, static_cast<Uint8>(r.value));
        EXPECT_EQ(shown(Pads::poll(0.01)), r.seen) << "axis/button " << r.axis << " at " << r.value;
    }
    SDL_JoystickDetachVirtual(index);
}

TEST_F(PadsTest, PulledOutMidWalkLetsGo)
{
    const int index = attach();
    Pads::poll(0.01);
    SDL_Joystick* j = joystick(index);
    ASSERT_NE(j, nullptr);
    SDL_JoystickSetVirtualAxis(j, ly, -32768);
    SDL_JoystickSetVirtualAxis(j, lx, -32768);
    SDL_JoystickSetVirtualButton(j, button_a, 1);
    EXPECT_EQ(shown(Pads::poll(0.01)), "+forward +left +jump a");
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    EXPECT_EQ(shown(Pads::poll(0.01)), "-forward -left -jump");
    EXPECT_EQ(Pads::count(), 0);
    EXPECT_EQ(shown(Pads::poll(0.01)), "");

    // Plugged in again with the stick already over: it counts from its next change.
    const int again = attach();
    SDL_JoystickSetVirtualAxis(joystick(again), ly, -32768);
    Pads::poll(0.01);
    EXPECT_EQ(Pads::count(), 1);
    SDL_JoystickDetachVirtual(again);
}

TEST_F(PadsTest, TwoPadsAtOnceAndPause)
{
    const int first = attach(), second = attach();
    Pads::poll(0.01);
    ASSERT_EQ(Pads::count(), 2);
    SDL_JoystickSetVirtualAxis(joystick(first), ly, -32768);
    SDL_JoystickSetVirtualAxis(joystick(second), ly, 32767);
    const std::vector<Pads::padchanges> both = Pads::poll(0.01);
    EXPECT_EQ(shown(both), "+forward; +back");
    ASSERT_EQ(both.size(), 2u);
    EXPECT_NE(both[0].id, both[1].id);
    // A pause let go of both: still held, they press again.
    Pads::forget();
    EXPECT_EQ(shown(Pads::poll(0.01)), "+forward; +back");
    // Pulling out the first leaves the second walking.
    SDL_JoystickDetachVirtual(first);
    EXPECT_EQ(shown(Pads::poll(0.01)), "-forward");
    EXPECT_EQ(Pads::count(), 1);
    SDL_JoystickDetachVirtual(second);
}

TEST_F(PadsTest, PadMissingFromTheDatabaseReadRaw)
{
    const int index = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 6, 10);
    Pads::poll(0.01);
    ASSERT_FALSE(SDL_IsGameController(index));
    ASSERT_EQ(Pads::count(), 1);
    SDL_Joystick* j = joystick(index);
    ASSERT_NE(j, nullptr);
    SDL_JoystickSetVirtualAxis(j, 5, -32768);  // a raw trigger rests at one end
    EXPECT_EQ(shown(Pads::poll(0.01)), "");
    struct row {
        int axis;  // -1 - button
        int value;
        const char* seen;
    } rows[] = {
        {1, -32768, "+forward"}, {1, 0, "-forward"}, {3, 32767, "turn=10,0"}, {3, 0, ""},
        {5, 32767, "fire"},      {5, -32768, ""},    {-1, 1, "+jump a"},      {-1, 0, "-jump"},
        {-8, 1, "start"},        {-8, 0, ""},
    };
    for (const row& r : rows) {
        if (r.axis >= 0)
            SDL_JoystickSetVirtualAxis(j, r.axis, static_cast<Sint16>(r.value));
        else
            SDL_JoystickSetVirtualButton(j, -1 - r.axis, static_cast<Uint8>(r.value));
        EXPECT_EQ(shown(Pads::poll(0.01)), r.seen) << "raw axis/button " << r.axis << " at " << r.value;
    }
    SDL_JoystickDetachVirtual(index);
}

}  // namespace
