// settings_test.cpp -- the settings file: good, garbled and hostile files, and writing
#include "ui/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>  // mkfifo
#include <unistd.h>    // getpid

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The fields as one comparable string: L T S I speed brightness F P sound volume.
std::string fields(const settingsrec& s)
{
    // Packs the fields into one string so one comparison covers them all: the first four flags are
    // run together with no spaces, and the rest are separated by spaces, so the defaults below
    // read as lighting 1, textures 1, stereo 0, invertmouse 0, mousespeed 2, brightness 0,
    // fullscreen 0, steadypace 1, sound 1, volume 100.
    return std::to_string(s.lighting) + std::to_string(s.textures) + std::to_string(s.stereo) +
           std::to_string(s.invertmouse) + " " + std::to_string(s.mousespeed) + " " +
           std::to_string(s.brightness) + " " + std::to_string(s.fullscreen) + " " +
           std::to_string(s.steadypace) + " " + std::to_string(s.sound) + " " + std::to_string(s.volume);
}

// What a default-constructed settingsrec gives through fields(). Every row whose bad line is
// refused expects this string back.
const std::string defaults = "1100 2 0 0 1 1 100";

// Each row is parsed on its own and checked two ways: the resulting fields, and whether a warning
// came back. Any warning must name the path it was given, fit on one line and hold only printable
// ASCII, so junk bytes from the file never reach it raw.
TEST(Settings, ParseTable)
{
    struct row {
        const char* what;
        std::string text;
        std::string expect;
        bool warns;
    };
    // The mouse speed is kept as a step rather than as the written number: 0.5 reads as 0, 0.75 as
    // 1, 1.5 as 3, and 2 or 2.0 as 4. A refused line leaves its setting alone but does not stop
    // the lines around it.
    const row rows[] = {
        {"empty", "", defaults, false},
        {"comments and blank lines", "# mine\n\n   \n", defaults, false},
        {"every setting changed",
         "lighting off\ntextures off\nstereo on\ninvertmouse on\nmousespeed 0.5\nbrightness 2\nfullscreen "
         "on\nsteadypace off\nsound off\nvolume 40\n",
         "0011 0 2 1 0 0 40", false},
        {"CRLF and no final newline", "stereo on\r\nmousespeed 1.5", "1110 3 0 0 1 1 100", false},
        {"the last of two wins", "brightness 1\nbrightness 2\n", "1100 2 2 0 1 1 100", false},
        {"other speeds", "mousespeed 0.75\n", "1100 1 0 0 1 1 100", false},
        {"speed written otherwise", "mousespeed 2.0\n", "1100 4 0 0 1 1 100", false},
        {"unknown name, rest kept", "colour blue\nstereo on\n", "1110 2 0 0 1 1 100", true},
        {"speed out of range", "mousespeed 3\ninvertmouse on\n", "1101 2 0 0 1 1 100", true},
        {"speed not a number", "mousespeed fast\n", defaults, true},
        {"speed nan", "mousespeed nan\n", defaults, true},
        {"speed with junk after", "mousespeed 1x\n", defaults, true},
        {"brightness out of range", "brightness 3\n", defaults, true},
        {"brightness negative", "brightness -1\n", defaults, true},
        {"on/off in capitals", "lighting OFF\n", defaults, true},
        {"name without value", "fullscreen\n", defaults, true},
        {"two spaces", "stereo  on\n", defaults, true},
        {"binary junk",
         std::string("\x7f"
                     "ELF\x02\x01\x00\x00\xff\xfe\n\x00\x00stereo on\n",
                     23),
         defaults, true},
        {"junk then a good line", std::string("\x00\x01\x02\nstereo on\n", 14), "1110 2 0 0 1 1 100", true},
        {"truncated value", "lighting o", defaults, true},
        {"volume at its ends", "volume 0\nsound on\n", "1100 2 0 0 1 1 0", false},
        {"volume out of range", "volume 101\n", defaults, true},
        {"volume negative", "volume -5\n", defaults, true},
        {"volume not whole", "volume 50.5\n", defaults, true},
        {"volume with a sign", "volume +50\n", defaults, true},
        {"volume far too long", "volume 00000000000000000050\n", defaults, true},
        {"sound neither on nor off", "sound yes\n", defaults, true},
        {"very long line", std::string(100000, 'x') + "\nstereo on\n", "1110 2 0 0 1 1 100", true},
    };
    for (const row& r : rows) {
        Settings::readresult got = Settings::parse(r.text, "/some/settings");
        EXPECT_EQ(fields(got.settings), r.expect) << r.what;
        // A warning is expected exactly when the row says one is, and it is shown in the failure
        // message to help diagnosis.
        EXPECT_EQ(!got.warning.empty(), r.warns) << r.what << ": " << got.warning;
        if (r.warns) {
            EXPECT_NE(got.warning.find("/some/settings"), std::string::npos) << r.what;
            EXPECT_EQ(got.warning.find('\n'), std::string::npos) << r.what << ": one line";
            for (char c : got.warning) EXPECT_TRUE(c >= 32 && c < 127) << r.what << ": printable";
        }
    }
}

TEST(Settings, CaptionsOffUnlessOn)
{
    // A value-initialised settingsrec must have captions off. A file that never mentions captions
    // therefore leaves them off.
    EXPECT_FALSE(settingsrec{}.captions) << "an addition: off by default";
    struct row {
        const char* text;
        bool captions, warns;
    } rows[] = {
        {"captions on\n", true, false},
        {"captions off\n", false, false},
        {"captions on\ncaptions off\n", false, false},
        {"captions yes\n", false, true},
        {"captions\n", false, true},
    };
    // Only the exact word on turns captions on. The later of two lines wins, and a bad value or a
    // missing value warns and leaves captions off.
    for (const row& r : rows) {
        const Settings::readresult got = Settings::parse(r.text, "/some/settings");
        EXPECT_EQ(got.settings.captions, r.captions) << r.text;
        EXPECT_EQ(!got.warning.empty(), r.warns) << r.text;
    }
    settingsrec s;
    s.captions = true;
    // Round trip through format and parse. The next line shows that format writes the off state
    // out explicitly too.
    EXPECT_TRUE(Settings::parse(Settings::format(s), "f").settings.captions);
    EXPECT_NE(Settings::format(settingsrec{}).find("captions off\n"), std::string::npos);
}

// The window line has the form WIDTHxHEIGHT+X+Y. The rows show that sizes below 100 are refused, a
// height of 16385 is refused, and offsets are allowed down to -16384 and up to 16384. A leading
// zero is accepted.
TEST(Settings, WindowLine)
{
    struct row {
        std::string text;
        windowplacerec expect;  // width 0: refused, the default kept
    };
    const row rows[] = {
        {"800x600+10+20", {800, 600, 10, 20}},
        {"1024x768+0+0", {1024, 768, 0, 0}},
        {"640x480+-12+-30", {640, 480, -12, -30}},  // as Tk writes a place left of the screen
        {"100x100+16384+-16384", {100, 100, 16384, -16384}},
        {"99x600+0+0", {}},
        {"800x16385+0+0", {}},
        {"800x600+16385+0", {}},
        {"800x600+0+-16385", {}},
        {"800x600", {}},
        {"800x600+10", {}},
        {"800x600-10+20", {}},  // from the right edge: not a form we write
        {"800x600+10+20+", {}},
        {"800X600+10+20", {}},
        {"800x600++10+20", {}},
        {"800x600+--10+20", {}},
        {"+800x600+10+20", {}},
        {"0800x600+10+20", {800, 600, 10, 20}},
        {"8000000x600+10+20", {}},
        {"", {}},
    };
    for (const row& r : rows) {
        // A stereo line is put before every window line, so each row also checks that a refused
        // window does not spoil the rest of the file.
        Settings::readresult got = Settings::parse("stereo on\nwindow " + r.text + "\n", "/some/settings");
        EXPECT_EQ(got.settings.window, r.expect) << r.text;
        // A refused geometry both warns and leaves width at 0. Accepted geometries give no
        // warning.
        EXPECT_EQ(got.warning.empty(), r.expect.width > 0) << r.text << ": " << got.warning;
        EXPECT_TRUE(got.settings.stereo) << r.text << ": the other lines are used";
    }
    // Kept only once there is one: a file without a window line writes none.
    EXPECT_EQ(Settings::format(settingsrec{}).find("window"), std::string::npos);
    settingsrec s;
    s.window = {1200, 900, -7, 40};
    const std::string text = Settings::format(s);
    // A negative offset is written after the plus sign, as +-7. This is the same form the parser
    // accepts above.
    EXPECT_NE(text.find("\nwindow 1200x900+-7+40\n"), std::string::npos) << text;
    EXPECT_EQ(Settings::parse(text, "/some/settings").settings.window, s.window);
}

// The first argument is used only when it is a non-empty absolute path. Otherwise the home
// directory plus /.config is used, and with neither argument the result is empty.
TEST(Settings, Path)
{
    EXPECT_EQ(Settings::path("/x/cfg", "/home/u"), "/x/cfg/vesk/settings");
    EXPECT_EQ(Settings::path(nullptr, "/home/u"), "/home/u/.config/vesk/settings");
    EXPECT_EQ(Settings::path("", "/home/u"), "/home/u/.config/vesk/settings");
    EXPECT_EQ(Settings::path("relative", "/home/u"), "/home/u/.config/vesk/settings");
    EXPECT_EQ(Settings::path(nullptr, nullptr), "");
}

// Each test gets its own directory named after the process id and the test name, so concurrent
// runs do not collide. Leftovers are removed before use and everything is removed again
// afterwards.
class SettingsFiles : public ::testing::Test {
   protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vesk-settings-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is written in binary so no newline translation happens. The temporary stream
    // closes at the end of the statement, so the file is complete before anything reads it.
    void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    fs::path dir;
};

TEST_F(SettingsFiles, WriteThenReadKeepsEverything)
{
    // None of these folders exist yet. write must create them, and it returns an empty string on
    // success.
    const std::string p = (dir / "cfg" / "vesk" / "settings").string();  // folders made on the way
    settingsrec s;
    s.lighting = false;
    s.stereo = true;
    s.invertmouse = true;
    s.mousespeed = 4;
    s.brightness = 1;
    s.fullscreen = true;
    s.steadypace = false;
    s.sound = false;
    s.volume = 25;
    EXPECT_EQ(Settings::write(p, s), "");
    Settings::readresult r = Settings::read(p);
    EXPECT_EQ(r.warning, "");
    EXPECT_EQ(fields(r.settings), fields(s));
    // write goes through a sibling file with .new appended, which must be renamed away once it is
    // done.
    EXPECT_FALSE(fs::exists(p + ".new")) << "the new file was renamed over the old one";
    // Written again over the old one.
    s.mousespeed = 0;
    // A second write over an existing file has to replace it, and the new speed step of 0 must be
    // what reads back.
    EXPECT_EQ(Settings::write(p, s), "");
    EXPECT_EQ(Settings::read(p).settings.mousespeed, 0);
}

// The pad's look: its own lines, read back, and bad values keep the defaults.
TEST_F(SettingsFiles, PadLookLines)
{
    // The pad has its own invert and speed lines, parsed like the mouse's. In the fourth row both
    // lines are bad, so both stay at their defaults. In the last row the good invertpad line is
    // still applied.
    struct row {
        const char* text;
        bool invert;
        int speed;
        bool warns;
    } rows[] = {
        {"", false, 2, false},
        {"invertpad on\npadspeed 0.5\n", true, 0, false},
        {"padspeed 2\n", false, 4, false},
        {"padspeed 3\ninvertpad yes\n", false, 2, true},
        {"padspeed fast\ninvertpad on\n", true, 2, true},
    };
    for (const row& r : rows) {
        const Settings::readresult got = Settings::parse(r.text, "f");
        EXPECT_EQ(got.settings.invertpad, r.invert) << r.text;
        EXPECT_EQ(got.settings.padspeed, r.speed) << r.text;
        EXPECT_EQ(!got.warning.empty(), r.warns) << r.text;
    }
    const std::string p = (dir / "settings").string();
    settingsrec s;
    s.invertpad = true;
    // The field holds a step, so 3 is valid here, even though the text padspeed 3 is refused above
    // as out of range.
    s.padspeed = 3;
    ASSERT_EQ(Settings::write(p, s), "");
    const settingsrec back = Settings::read(p).settings;
    EXPECT_TRUE(back.invertpad);
    EXPECT_EQ(back.padspeed, 3);
    EXPECT_EQ(back.mousespeed, 2);  // apart from the mouse's
}

TEST_F(SettingsFiles, HostileReads)
{
    // A file of 70000 comment characters would parse cleanly line by line, so the warning for it
    // can only come from its size.
    put(dir / "file", "x");
    put(dir / "big", std::string(70000, '#'));
    fs::create_directories(dir / "adir");
    ::mkfifo((dir / "fifo").c_str(), 0600);
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    struct row {
        const char* what;
        fs::path p;
        bool warns;
    };
    const row rows[] = {
        {"missing", dir / "none", false},
        {"missing folder", dir / "no" / "settings", false},
        {"dangling link", dir / "dangling", false},
        {"a directory in its place", dir / "adir", true},
        {"a fifo in its place (must not block)", dir / "fifo", true},
        {"a device in its place", "/dev/zero", true},
        {"parent is a regular file", dir / "file" / "settings", true},
        {"too big", dir / "big", true},
    };
    for (const row& r : rows) {
        Settings::readresult got = Settings::read(r.p.string());
        EXPECT_EQ(fields(got.settings), defaults) << r.what;
        EXPECT_EQ(!got.warning.empty(), r.warns) << r.what << ": " << got.warning;
        if (r.warns) {
            EXPECT_NE(got.warning.find(r.p.string()), std::string::npos) << r.what;
        }
    }
}

TEST_F(SettingsFiles, UnwritablePlacesWarn)
{
    put(dir / "file", "x");
    fs::create_directories(dir / "adir" / "inside");
    // Two of these paths run through a regular file, and the third is an existing directory. Each
    // must give back a one-line warning that names the path.
    const fs::path places[] = {dir / "file" / "settings", dir / "file" / "deeper" / "settings", dir / "adir"};
    for (const fs::path& p : places) {
        const std::string w = Settings::write(p.string(), settingsrec{});
        EXPECT_NE(w.find(p.string()), std::string::npos) << p << ": " << w;
        EXPECT_EQ(w.find('\n'), std::string::npos);
    }
    // A failed write must not remove the directory standing in the way, and must not leave its
    // .new file behind.
    EXPECT_TRUE(fs::is_directory(dir / "adir" / "inside")) << "a directory in the way is left alone";
    EXPECT_FALSE(fs::exists(dir / "adir.new"));
    // An empty path, as path() returns when it has no directories to work from, must not be
    // written silently.
    EXPECT_NE(Settings::write("", settingsrec{}), "");
}

}  // namespace
