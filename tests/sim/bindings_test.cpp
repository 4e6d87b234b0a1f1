// bindings_test.cpp -- the action table: bind lines read and written, key events matched by
// position or symbol, and the lines kept in the settings file
#include "ui/bindings.h"

#include <gtest/gtest.h>

#include "ui/settings.h"

namespace {

using Bindings::action;

// "forward,jump" for a list of actions; "-" for none.
std::string shown(const std::vector<action>& as)
{
    std::string out;
    for (action a : as) out += (out.empty() ? "" : ",") + std::string(Bindings::name(a));
    return out.empty() ? "-" : out;
}

std::string inputs(const std::vector<Bindings::input>& ins)
{
    std::string out;
    for (const Bindings::input& in : ins) out += (out.empty() ? "" : " ") + Bindings::text(in);
    return out;
}

TEST(Bindings, ParseLineTable)
{
    struct row {
        const char* line;
        const char* jump;  // jump's inputs after the line, or nullptr: the line is refused
    };
    // Naming no pad input keeps the pad's A; "pad:none" takes it away.
    const row rows[] = {
        {"jump key:space", "key:space pad:a"},
        {"jump key:Space key:code44", "key:Space key:code44 pad:a"},
        {"jump  key:code8\tkey:code255", "key:code8 key:code255 pad:a"},
        {"jump key:j key:J key:code44 key:code44", "key:j key:code44 pad:a"},  // the same key once
        {"jump none", "pad:a"},
        {"jump none pad:none", ""},
        {"jump key:space pad:none", "key:space"},
        {"jump key:KP_Insert", "key:KP_Insert pad:a"},
        {"jump pad:a", "pad:a"},
        {"jump key:space pad:b pad:dpad-up", "key:space pad:b pad:dpad-up"},
        {"jump pad:leftstick-up pad:righttrigger", "pad:leftstick-up pad:righttrigger"},
        {"jump pad:z", nullptr},
        {"jump pad:", nullptr},
        {"jump pad:A", nullptr},
        {"jump pad:none none", nullptr},
        {"", nullptr},
        {"leap key:space", nullptr},
        {"Jump key:space", nullptr},
        {"jump", nullptr},
        {"jump key:", nullptr},
        {"jump space", nullptr},
        {"jump key:code7", nullptr},
        {"jump key:code256", nullptr},
        {"jump key:code", nullptr},
        {"jump key:code-1", nullptr},
        {"jump key:code99999999999", nullptr},
        {"jump key:a-b", nullptr},
        {"jump key:space none", nullptr},
        {"jump key:a key:b key:c key:d key:e key:f key:g key:h key:i", nullptr},
    };
    for (const row& r : rows) {
        Bindings::table t = Bindings::defaults();
        const std::string why = Bindings::parseline(r.line, t);
        if (!r.jump) {
            EXPECT_FALSE(why.empty()) << r.line;
            EXPECT_EQ(t, Bindings::defaults()) << r.line << ": a refused line changes nothing";
        } else {
            EXPECT_EQ(why, "") << r.line;
            EXPECT_EQ(inputs(t[Bindings::jump]), r.jump) << r.line;
            EXPECT_EQ(inputs(t[Bindings::forward]), "key:Up key:code25 pad:leftstick-up") << r.line;
        }
    }
}

// Mouse buttons: a line naming none keeps fire's (any button but the wheel's), as
// settings written before buttons could be bound say nothing of them.
TEST(Bindings, MouseLinesAndButtons)
{
    const std::string all = "mouse:1 mouse:2 mouse:3 mouse:8 mouse:9";
    struct row {
        const char* line;
        std::string fire;  // fire's inputs after the line, or "refused"
    };
    const row rows[] = {
        {"fire none", all + " pad:righttrigger"},
        {"fire key:code58", "key:code58 " + all + " pad:righttrigger"},
        {"fire mouse:1", "mouse:1 pad:righttrigger"},
        {"fire key:space mouse:3 pad:none", "key:space mouse:3"},
        {"fire mouse:31 mouse:31", "mouse:31 pad:righttrigger"},
        {"fire none mouse:none", "pad:righttrigger"},
        {"fire none pad:none mouse:none", ""},
        {"fire mouse:4", "refused"},
        {"fire mouse:7", "refused"},
        {"fire mouse:0", "refused"},
        {"fire mouse:32", "refused"},
        {"fire mouse:01", "refused"},
        {"fire mouse:", "refused"},
        {"fire mouse:left", "refused"},
        {"fire none mouse:1", "refused"},
        {"fire none key:space", "refused"},
    };
    for (const row& r : rows) {
        Bindings::table t = Bindings::defaults();
        const std::string why = Bindings::parseline(r.line, t);
        EXPECT_EQ(why.empty() ? inputs(t[Bindings::fire]) : "refused", r.fire) << r.line << ": " << why;
        // What is written reads back as it was.
        Bindings::table back = Bindings::defaults();
        const std::string written = Bindings::lines(t);
        if (!written.empty()) EXPECT_EQ(Bindings::parseline(written.substr(5, written.size() - 6), back), "");
        EXPECT_EQ(back, t) << r.line << " written as " << written;
    }
    Bindings::table t = Bindings::defaults();
    ASSERT_EQ(Bindings::parseline("jump key:space mouse:3", t), "");
    ASSERT_EQ(Bindings::parseline("fire mouse:1", t), "");
    ASSERT_EQ(Bindings::parseline("forward key:code25 mouse:9", t), "");
    for (int b : {1, 2, 3, 8, 9, 10}) {
        const bool fires = b != 10;  // X numbers no button past 9 on most mice: it stays unbound
        EXPECT_EQ(shown(Bindings::actionsformouse(Bindings::defaults(), b)), fires ? "fire" : "-") << b;
    }
    EXPECT_EQ(shown(Bindings::actionsformouse(t, 1)), "fire");
    EXPECT_EQ(shown(Bindings::actionsformouse(t, 3)), "jump");
    EXPECT_EQ(shown(Bindings::actionsformouse(t, 9)), "forward");
    EXPECT_EQ(shown(Bindings::actionsformouse(t, 2)), "-");
    // A button is never a key, nor a key a button, whatever code it has.
    EXPECT_EQ(shown(Bindings::actionsfor(t, 3, "")), "-");
    Bindings::input three;
    ASSERT_TRUE(Bindings::parseinput("mouse:3", three));
    EXPECT_EQ(shown(Bindings::actionswith(t, three)), "jump");
}

// Key events as a layout delivers them: the defaults' letters go by position, so the
// key at W's place walks forward whatever it is labelled; arrows and the keypad by symbol.
TEST(Bindings, KeyEventsTable)
{
    struct row {
        const char* what;
        int code;
        const char* sym;
        const char* defaults;
        const char* rebound;  // after "jump key:code44" and "forward key:code25 key:w"
    };
    const row rows[] = {
        {"W on QWERTY", 25, "w", "forward", "forward"},
        {"W with Shift", 25, "W", "forward", "forward"},
        {"Z at W's place on AZERTY", 25, "z", "forward", "forward"},
        {"A at Q's place on AZERTY", 24, "a", "-", "-"},
        {"Q at A's place on AZERTY", 38, "q", "left", "left"},
        {"W at Z's place on AZERTY", 52, "w", "-", "forward"},
        {"S, D", 39, "s", "back", "back"},
        {"D", 40, "d", "right", "right"},
        {"Up", 111, "Up", "forward", "-"},
        {"Down anywhere", 116, "Down", "back", "back"},
        {"Left", 113, "Left", "left", "left"},
        {"Right", 114, "Right", "right", "right"},
        {"Space", 65, "space", "jump", "-"},
        {"keypad 0, NumLock on", 90, "KP_0", "jump", "-"},
        {"keypad 0, NumLock off", 90, "KP_Insert", "jump", "-"},
        {"Insert", 118, "Insert", "jump", "-"},
        {"J", 44, "j", "-", "jump"},
        {"Escape", 9, "Escape", "pause", "pause"},
        {"F11", 95, "F11", "fullscreen", "fullscreen"},
        {"Return", 36, "Return", "-", "-"},
    };
    Bindings::table rebound = Bindings::defaults();
    ASSERT_EQ(Bindings::parseline("jump key:code44", rebound), "");
    ASSERT_EQ(Bindings::parseline("forward key:code25 key:w", rebound), "");
    for (const row& r : rows) {
        EXPECT_EQ(shown(Bindings::actionsfor(Bindings::defaults(), r.code, r.sym)), r.defaults) << r.what;
        EXPECT_EQ(shown(Bindings::actionsfor(rebound, r.code, r.sym)), r.rebound) << r.what;
    }
    // One key on two actions: both are named, as the Controls dialog names the conflict.
    ASSERT_EQ(Bindings::parseline("fire key:code65", rebound), "");
    ASSERT_EQ(Bindings::parseline("jump key:space", rebound), "");
    EXPECT_EQ(shown(Bindings::actionsfor(rebound, 65, "space")), "jump,fire");
}

// Only what differs from the defaults is written, and it reads back as it was.
TEST(Bindings, SettingsLines)
{
    settingsrec s;
    EXPECT_EQ(Bindings::lines(s.binds), "");
    EXPECT_EQ(Settings::format(s).find("bind"), std::string::npos);

    ASSERT_EQ(Bindings::parseline("jump key:code44", s.binds), "");
    ASSERT_EQ(Bindings::parseline("fire none", s.binds), "");  // fire's default: no key
    ASSERT_EQ(Bindings::parseline("pause none", s.binds), "");
    ASSERT_EQ(Bindings::parseline("back key:Down key:code39 key:code52", s.binds), "");
    EXPECT_EQ(Bindings::lines(s.binds),
              "bind back key:Down key:code39 key:code52\n"
              "bind jump key:code44\n"
              "bind pause none\n");
    const Settings::readresult r = Settings::parse(Settings::format(s), "/s");
    EXPECT_EQ(r.warning, "");
    EXPECT_EQ(r.settings.binds, s.binds);

    // The pad's inputs: written only when they differ from its defaults, and read back.
    ASSERT_EQ(Bindings::parseline("fire key:code65 pad:rightshoulder", s.binds), "");
    ASSERT_EQ(Bindings::parseline("forward key:Up pad:none", s.binds), "");
    ASSERT_EQ(Bindings::parseline("fullscreen pad:back", s.binds), "");
    ASSERT_EQ(Bindings::parseline("left none pad:none", s.binds), "");
    EXPECT_EQ(Bindings::lines(s.binds),
              "bind forward key:Up pad:none\n"
              "bind back key:Down key:code39 key:code52\n"
              "bind left none pad:none\n"
              "bind jump key:code44\n"
              "bind fire key:code65 pad:rightshoulder\n"
              "bind pause none\n"
              "bind fullscreen pad:back\n");
    EXPECT_EQ(Settings::parse(Settings::format(s), "/s").settings.binds, s.binds);

    // A line that cannot be used is named, its action keeps its default, the others are used.
    const Settings::readresult bad =
        Settings::parse("stereo on\nbind jump key:code44 pad:z\nbind forward key:code17\n", "/s");
    EXPECT_EQ(bad.warning,
              "vesk: settings file /s: line 2 \"bind jump key:code44 pad:z\" cannot be used: \"pad:z\" is "
              "not a key (key:NAME or key:codeN), a mouse button (mouse:N) nor a pad's input (pad:NAME); the "
              "defaults stand for what could not be used");
    EXPECT_EQ(bad.settings.binds[Bindings::jump], Bindings::defaults()[Bindings::jump]);
    EXPECT_EQ(inputs(bad.settings.binds[Bindings::forward]), "key:code17 pad:leftstick-up");
    EXPECT_TRUE(bad.settings.stereo);
}

}  // namespace
