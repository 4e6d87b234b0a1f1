// regularfile_test.cpp -- every file the game and its tool read or write: anything but a regular file refused, never a wait
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>  // mkfifo
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "levelsource.h"
#include "world/levelwriter.h"
#include "base/regularfile.h"
#include "render/texhelp.h"
#include "ui/settings.h"
#include "world/levelfile.h"

namespace {

namespace fs = std::filesystem;

// A reader that blocks would hang the test: the alarm ends the process instead, which fails it.
struct watchdog {
    // SIGALRM's default action ends the process, so a read that blocks, for example opening the
    // fifo, fails the test after 20 seconds instead of hanging it.
    watchdog() { ::alarm(20); }
    // Cancels the pending alarm so it cannot kill a later test.
    ~watchdog() { ::alarm(0); }
};

// Each test gets a fresh directory holding one object of every kind the readers and writers must
// tell apart.
class RegularFiles : public ::testing::Test {
   protected:
    void SetUp() override
    {
        // The pid and the test name keep concurrent runs and separate tests from sharing a
        // directory. remove_all clears anything left by an earlier run with the same name.
        dir = fs::temp_directory_path() /
              ("vesk-regular-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The file is 14 bytes: the 11-byte header "P6 1 1 255\n" plus "abc". Later checks count
        // on that size.
        put(dir / "file", "P6 1 1 255\nabc");
        put(dir / "empty", "");
        fs::create_symlink(dir / "file", dir / "linktofile");
        // The target "nowhere" is never created, so this link always dangles.
        fs::create_symlink(dir / "nowhere", dir / "dangling");
        fs::create_directories(dir / "adir");
        ::mkfifo((dir / "fifo").c_str(), 0600);
        fs::create_symlink(dir / "fifo", dir / "linktofifo");
        // A socket bound to a path; the descriptor stays open for the test.
        sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const std::string sp = (dir / "socket").string();
        // The sockaddr_un was zero-initialised and strncpy stops one byte short, so sun_path
        // always ends in a zero byte.
        std::strncpy(a.sun_path, sp.c_str(), sizeof a.sun_path - 1);
        ::bind(sock, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    void TearDown() override
    {
        ::close(sock);
        fs::remove_all(dir);
    }
    static void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    fs::path dir;
    int sock = -1;
};

// problem holds the exact reason string the opener is expected to return.
struct place {
    const char* what;
    std::string path;
    const char* problem;  // "" when it is a regular file
};

std::vector<place> places(const fs::path& dir)
{
    return {
        {"a regular file", (dir / "file").string(), ""},
        {"an empty file", (dir / "empty").string(), ""},
        {"a link to a regular file", (dir / "linktofile").string(), ""},
        {"nothing there", (dir / "none").string(), "cannot be opened: No such file or directory"},
        {"a dangling link", (dir / "dangling").string(), "cannot be opened: No such file or directory"},
        {"under a regular file", (dir / "file" / "x").string(), "cannot be opened: Not a directory"},
        {"a directory", (dir / "adir").string(), "not a regular file: a directory"},
        {"a named pipe nobody writes into", (dir / "fifo").string(), "not a regular file: a named pipe"},
        {"a link to a named pipe", (dir / "linktofifo").string(), "not a regular file: a named pipe"},
        {"a socket", (dir / "socket").string(), "not a regular file: a socket"},
        {"/dev/zero, which never ends", "/dev/zero", "not a regular file: a character device"},
        {"/dev/null", "/dev/null", "not a regular file: a character device"},
    };
}

// The same table drives both Regularfile::open and Regularfile::read, so the two report identical
// reasons.
TEST_F(RegularFiles, OpenAndReadRefuseAllButRegularFiles)
{
    watchdog w;
    for (const place& p : places(dir)) {
        SCOPED_TRACE(p.what);
        Regularfile::file f = Regularfile::open(p.path);
        EXPECT_EQ(f.problem, p.problem);
        // A descriptor is handed out exactly when there is no problem.
        EXPECT_EQ(f.fd >= 0, *p.problem == '\0');
        // The buffer starts with three bytes, so a successful read must replace its contents: the
        // size must end up 14 or 0, never 3.
        std::vector<unsigned char> bytes{1, 2, 3};
        EXPECT_EQ(Regularfile::read(p.path, 1000, bytes), p.problem);
        if (*p.problem == '\0') {
            EXPECT_EQ(bytes.size(), fs::file_size(p.path));
        }
    }
    std::vector<unsigned char> bytes;
    // A limit below the file's 14 bytes is refused, and the message names both numbers.
    EXPECT_EQ(Regularfile::read((dir / "file").string(), 5, bytes), "the file has 14 bytes, more than 5");
    // The descriptor is handed on once, and closed once.
    Regularfile::file f = Regularfile::open((dir / "file").string());
    // The move leaves f.fd at -1, so only g owns the descriptor. After release(), g no longer
    // closes it, and close returning 0 shows it was still open.
    Regularfile::file g = std::move(f);
    EXPECT_EQ(f.fd, -1);
    EXPECT_EQ(g.size, 14u);
    const int fd = g.release();
    EXPECT_EQ(g.fd, -1);
    EXPECT_EQ(::close(fd), 0);
}

// The game's levels, images and settings and the tool's level sources: each
// refuses every place that is not a regular file, with the opener's reason.
TEST_F(RegularFiles, EveryReaderOfTheGameAndTheToolRefusesThem)
{
    watchdog w;
    for (const place& p : places(dir)) {
        // Regular files are skipped because every reader would take their contents as data and
        // report other errors.
        if (*p.problem == '\0') continue;
        SCOPED_TRACE(p.what);
        try {
            Level::load_level(p.path);
            ADD_FAILURE() << "load_level read it";
        } catch (const Level::readerror& e) {
            EXPECT_EQ(std::string(e.what()), p.problem);
        }
        EXPECT_EQ(PPMproblem(p.path), p.problem);
        int width = 0, height = 0;
        EXPECT_EQ(readPPM(p.path, width, height), nullptr);
        try {
            Levelsource::parsefile(p.path);
            ADD_FAILURE() << "parsefile read it";
        } catch (const Levelsource::error& e) {
            // parsefile's message only has to contain the reason; it may add more around it.
            EXPECT_NE(std::string(e.what()).find(p.problem), std::string::npos) << e.what();
        }
        const Settings::readresult r = Settings::read(p.path);
        // Settings::read gives no warning for a missing file, but every other refused place yields
        // a warning that contains the reason.
        const bool missing = std::string(p.problem).find("No such file") != std::string::npos;
        EXPECT_EQ(r.warning.empty(), missing) << r.warning;
        if (!missing) {
            EXPECT_NE(r.warning.find(p.problem), std::string::npos) << r.warning;
        }
    }
}

TEST_F(RegularFiles, WritesGoOnlyToRegularFiles)
{
    watchdog w;
    const std::string text = "written";
    // Made when missing, and a longer file is cut to what was written.
    put(dir / "long", std::string(100, 'x'));
    // "linktofile" is written through its link and read back through it too.
    for (const char* name : {"new", "long", "linktofile"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Regularfile::write((dir / name).string(), text.data(), text.size()), "");
        std::vector<unsigned char> back;
        EXPECT_EQ(Regularfile::read((dir / name).string(), 1000, back), "");
        EXPECT_EQ(std::string(back.begin(), back.end()), text);
    }
    for (const place& p : places(dir)) {
        // Places that cannot be opened are left out of this loop; the path under a regular file is
        // checked on its own below.
        if (*p.problem == '\0' || std::string(p.problem).find("cannot be opened") == 0) continue;
        SCOPED_TRACE(p.what);
        EXPECT_EQ(Regularfile::write(p.path, text.data(), text.size()), p.problem);
        // The refused write must not have replaced the fifo, socket, directory or device with a
        // regular file.
        EXPECT_FALSE(fs::is_regular_file(p.path)) << "left as it was";
    }
    EXPECT_NE(Regularfile::write((dir / "file" / "x").string(), text.data(), text.size()).find("cannot be written"),
              std::string::npos);

    // The tool's writers and the settings' new file say so and leave the pipe alone.
    EXPECT_THROW(Levelwriter::write_level((dir / "fifo").string(), fixture::room(3, 3, 3)), std::runtime_error);
    ::mkfifo((dir / "settings.new").c_str(), 0600);
    // With a fifo named "settings" plus ".new", Settings::write reports a named pipe. The fifo
    // stays as it was and no settings file appears.
    const std::string warn = Settings::write((dir / "settings").string(), settingsrec{});
    EXPECT_NE(warn.find("a named pipe"), std::string::npos) << warn;
    EXPECT_EQ(fs::status(dir / "settings.new").type(), fs::file_type::fifo);
    EXPECT_FALSE(fs::exists(dir / "settings"));
}

}  // namespace
