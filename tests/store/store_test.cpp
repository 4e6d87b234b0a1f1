// store_test.cpp -- the atomic store seen through a shim: the order of write, fsync, rename and
// the folder's fsync, and what a failing call at each of them leaves
//
// This program is linked with -Wl,--wrap for write, fsync and rename (tests/store/CMakeLists.txt):
// our code's calls to them come here first, are noted with the path of their descriptor, and
// may be made to fail; then the C library's own call runs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>  // any_of
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/store.h"
#include "save/keep.h"
#include "ui/settings.h"

namespace fs = std::filesystem;

namespace shim {

bool noting = false;
std::vector<std::string> calls;  // "write PATH", "fsync PATH", "rename FROM TO"
std::string failing;             // the call that fails with EIO ("write", "fsync", "rename"), once
bool failed = false;

std::string pathof(int fd)
{
    char buf[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buf, sizeof buf - 1);
    return n < 0 ? "?" : std::string(buf, static_cast<std::size_t>(n));
}

// Whether this call is the one to fail.
bool note(const std::string& call, const std::string& what)
{
    if (!noting) return false;
    calls.push_back(call + " " + what);
    if (failing != call || failed) return false;
    failed = true;
    return true;
}

}  // namespace shim

extern "C" {
ssize_t __real_write(int fd, const void* data, size_t size);
int __real_fsync(int fd);
int __real_rename(const char* from, const char* to);

ssize_t __wrap_write(int fd, const void* data, size_t size)
{
    if (shim::note("write", shim::pathof(fd))) {
        errno = ENOSPC;
        return -1;
    }
    return __real_write(fd, data, size);
}

int __wrap_fsync(int fd)
{
    if (shim::note("fsync", shim::pathof(fd))) {
        errno = EIO;
        return -1;
    }
    return __real_fsync(fd);
}

int __wrap_rename(const char* from, const char* to)
{
    if (shim::note("rename", std::string(from) + " " + to)) {
        errno = EIO;
        return -1;
    }
    return __real_rename(from, to);
}
}

namespace {

class Store_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::canonical(fs::temp_directory_path()) /
              ("vesk-store-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        shim::noting = false;
        fs::remove_all(dir);
    }
    // The calls fn makes, noted, with the one named failing.
    std::vector<std::string> watch(const std::function<void()>& fn, const std::string& fail = "")
    {
        shim::calls.clear();
        shim::failing = fail;
        shim::failed = false;
        shim::noting = true;
        fn();
        shim::noting = false;
        return shim::calls;
    }
    static std::string contents(const fs::path& p)
    {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    fs::path dir;
};

// The bytes go to NAME.new, which is on the disk before it is renamed over
// NAME, and the rename is on the disk once the folder is synced after it:
// for every file the game keeps, the store's own and the settings.
TEST_F(Store_, WritesThenSyncsThenRenamesThenSyncsTheFolder)
{
    const std::string path = (dir / "kept").string();
    const std::string text(100000, 'x');  // big enough to need more than one write, at times
    keeprec k;
    k.savefile = path;
    k.levelsfile = path;
    const struct {
        const char* what;
        std::function<std::string()> write;
    } writers[] = {
        {"Store::write", [&] { return Store::write(path, text.data(), text.size()); }},
        {"the levels reached", [&] { k.reached.push_back(static_cast<int>(k.reached.size())); return Keep::reach(k, static_cast<int>(k.reached.size())); }},
        {"the settings", [&] { return Settings::write(path, settingsrec{}); }},
    };
    for (const auto& w : writers)
        for (const char* before : {"", "the old one"}) {
            fs::remove(path);
            if (*before) std::ofstream(path) << before;
            std::string problem = "?";
            const std::vector<std::string> calls = watch([&] { problem = w.write(); });
            EXPECT_EQ(problem, "") << w.what;
            EXPECT_NE(contents(path), before) << w.what;
            std::vector<std::string> seen;  // runs of writes as one
            for (const std::string& c : calls)
                if (seen.empty() || c != seen.back()) seen.push_back(c);
            const std::vector<std::string> want = {"write " + path + ".new", "fsync " + path + ".new",
                                                   "rename " + path + ".new " + path, "fsync " + dir.string()};
            EXPECT_EQ(seen, want) << w.what << " with " << (*before ? "an old file" : "no file") << " there";
        }
}

// Whichever call fails, the old file stays whole, nothing is left beside it,
// and the problem is said in a few words.
TEST_F(Store_, AFailingCallLeavesTheOldFileWhole)
{
    const std::string path = (dir / "kept").string();
    const struct {
        const char* call;
        const char* problem;
    } rows[] = {
        {"write", "cannot be written: No space left on device"},
        {"fsync", "cannot be written to the disk: Input/output error"},
        {"rename", "it cannot take the place of the old one: Input/output error"},
    };
    for (const auto& r : rows) {
        std::ofstream(path) << "the old one";
        std::string problem;
        const std::vector<std::string> calls = watch([&] { problem = Store::write(path, "new", 3); }, r.call);
        EXPECT_TRUE(shim::failed) << r.call << " was made to fail";
        EXPECT_EQ(problem, r.problem) << r.call;
        EXPECT_EQ(contents(path), "the old one") << r.call;
        EXPECT_FALSE(Store::present(path + ".new")) << r.call;
        const bool renamed = std::any_of(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("rename", 0) == 0; });
        EXPECT_EQ(renamed, std::string(r.call) == "rename") << r.call << ": renamed only when all was on the disk";
        // And the next write goes through.
        EXPECT_EQ(Store::write(path, "new", 3), "") << r.call;
        EXPECT_EQ(contents(path), "new") << r.call;
    }
}

// The new file is made new: a link planted as NAME.new never leads the write
// elsewhere, and a file left there by a crash never blocks it.
TEST_F(Store_, TheNewFileIsMadeNew)
{
    const std::string path = (dir / "kept").string(), fresh = path + ".new";
    const std::string elsewhere = (dir / "elsewhere").string();
    const struct {
        const char* what;
        std::function<void()> plant;
        const char* kind;  // what is said to be in the way; "" when the write goes through
    } rows[] = {
        {"a link to a file elsewhere", [&] { fs::create_symlink(elsewhere, fresh); }, "a symbolic link"},
        {"a link to nowhere", [&] { fs::create_symlink(dir / "nowhere", fresh); }, "a symbolic link"},
        {"a hard link to a file elsewhere", [&] { fs::create_hard_link(elsewhere, fresh); }, ""},
        {"a file a crash left half written", [&] { std::ofstream(fresh) << "half"; }, ""},
        {"a named pipe", [&] { ::mkfifo(fresh.c_str(), 0600); }, "a named pipe"},
        {"a directory", [&] { fs::create_directories(fresh / fs::path("inside")); }, "a directory"},
    };
    for (const auto& r : rows) {
        fs::remove_all(fresh);
        std::ofstream(path) << "the old one";
        std::ofstream(elsewhere) << "not ours";
        r.plant();
        const std::string problem = Store::write(path, "new", 3);
        EXPECT_EQ(contents(elsewhere), "not ours") << r.what;
        EXPECT_FALSE(fs::exists(dir / "nowhere")) << r.what;
        if (!*r.kind) {
            EXPECT_EQ(problem, "") << r.what;
            EXPECT_EQ(contents(path), "new") << r.what;
            EXPECT_FALSE(Store::present(fresh)) << r.what;
        } else {
            EXPECT_EQ(problem, "cannot be written: " + fresh + " is in the way: " + r.kind) << r.what;
            EXPECT_EQ(contents(path), "the old one") << r.what;
            EXPECT_TRUE(Store::present(fresh)) << r.what << ": left alone";
        }
    }
}

}  // namespace
