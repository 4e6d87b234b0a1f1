// demofile.cpp -- demo files: read whole before play, written as play goes
#include "demo/demofile.h"

#include <cerrno>
#include <cstdio>   // rename, remove
#include <cstring>  // strerror
#include <filesystem>
#include <system_error>

#include "base/regularfile.h"

namespace fs = std::filesystem;

namespace Demofile {

namespace {

// The same file or folder, by device and inode: a link or another name counts.
bool same(const fs::path& a, const fs::path& b)
{
    // The error_code form of equivalent gives false instead of throwing, so a path that does not
    // exist, or cannot be checked, never counts as the same.
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

// The names the game reads in a dungeon.
bool gamename(const std::string& n)
{
    // The name must be "level" followed by at least one character, all of them digits: "level07"
    // counts, while "level" and "level7a" do not.
    if (n == "titles" || n == "Data") return true;
    return n.size() > 5 && n.compare(0, 5, "level") == 0 &&
           n.find_first_not_of("0123456789", 5) == std::string::npos;
}

// Whether t is one of the entries of dir that `which` takes.
template <typename pick>
bool among(const fs::path& t, const fs::path& dir, pick which)
{
    std::error_code ec;
    // A folder that cannot be listed, or a listing error partway through, ends the search with
    // false.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (which(it->path().filename().string()) && same(t, it->path())) return true;
    return false;
}

// The final and end lines, at most, after the most a recording writes.
constexpr std::uint64_t room = 1024;

void stop(recorderrec& r, const std::string& why)
{
    r.problem = why;
    r.pending.clear();
    // What part of the last lines got out goes again: the demo ends on whole lines.
    if (const std::string cut = Regularfile::cut(r.out, r.written); !cut.empty()) {
        r.problem += "; " + cut;
        r.whole = false;
    }
    r.out = {};
}

// Nothing is sent once the recording has stopped or when no lines wait.
void flush(recorderrec& r)
{
    if (r.out.fd < 0 || r.pending.empty()) return;
    if (const std::string problem = Regularfile::writeall(r.out, r.pending.data(), r.pending.size()); !problem.empty())
        return stop(r, problem);
    // written grows only after writeall succeeded, so it always marks the end of the last flush
    // that got out whole: the point stop cuts back to.
    r.written += r.pending.size();
    r.pending.clear();
}

}  // namespace

std::string read(const std::string& path, std::string& text)
{
    text.clear();
    // most >> 20 turns bytes into whole MB, rounding down: a limit of 3145728 bytes reads as
    // "bigger than 3 MB".
    return Regularfile::read(path, Demo::mostbytes, text, [](std::uint64_t, std::uint64_t most) {
        return "bigger than " + std::to_string(most >> 20) + " MB";
    });
}

std::string target(const std::string& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    // Each failure falls back to the best path so far: the path as given, then the absolute one.
    // weakly_canonical resolves links only through the part of the path that exists, so a file not
    // yet made still gets a target.
    if (ec) return path;
    const fs::path real = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.string() : real.string();
}

std::string forbidden(const std::string& target, const std::string& dungeon, const std::string& statefolder)
{
    const fs::path t(target), folder = t.parent_path(), data = fs::path(dungeon) / "Data";
    const std::string ours = "it is one of the dungeon's files";
    // A game name directly in the dungeon is refused even when no such file exists yet, since the
    // game would read it later.
    if (same(folder, dungeon) && gamename(t.filename().string())) return ours;
    if (same(folder, data)) return ours;
    // These catch other names for the same files, such as hard links or links to a folder, by
    // comparing t with each game-named entry of the dungeon and with each entry of Data.
    if (among(t, dungeon, gamename) || among(t, data, [](const std::string&) { return true; })) return ours;
    if (!statefolder.empty())
        for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
            if (same(p, statefolder)) return "it is in the game's state folder";
            // At the root the parent is the path itself (the parent of "/" is "/"), so the walk
            // stops there.
            if (p == p.parent_path()) break;
        }
    return "";
}

std::string open(recorderrec& r, const std::string& target)
{
    // r is reset first, so nothing from an earlier recording carries over.
    r = {};
    r.path = target;
    // Only a regular file is ever replaced.
    std::error_code ec;
    // symlink_status also sees a dangling link. Any existing target must pass Regularfile::open,
    // whose problem is returned when it refuses.
    if (fs::exists(fs::symlink_status(target, ec))) {
        Regularfile::file old = Regularfile::open(target);
        if (old.fd < 0) return old.problem;
    }
    const std::string fresh = target + ".new";
    r.out = Regularfile::createnew(fresh);
    if (r.out.fd < 0) {
        // createnew fails when the ".new" file already exists, for example one left by a crash.
        // That case gets its own message; any other failure returns createnew's own problem.
        if (fs::exists(fs::symlink_status(fresh, ec)))
            return fresh + " is in the way (a recording cut short?); move it or remove it";
        return r.out.problem;
    }
    // fresh is set only on success, so finish does nothing for a recording that never opened.
    r.fresh = fresh;
    return "";
}

void header(recorderrec& r, const Demo::demorec& d)
{
    if (r.out.fd < 0) return;
    r.pending += Demo::headerlines(d);
    // The header is flushed at once, so it reaches the file before the first tick.
    flush(r);
}

void note(recorderrec& r, const Demo::eventrec& e)
{
    if (r.out.fd < 0) return;
    const bool tick = e.kind == Demo::eventrec::tick;
    if (tick) flush(r);
    const std::string line = Demo::eventline(e);
    // Whatever the game writes, it reads back.
    if ((tick && r.ticks == Demo::mostticks) || r.events == Demo::mostevents ||
        r.written + r.pending.size() + line.size() + room > Demo::mostbytes) {
        flush(r);
        // If that flush has already stopped the recording, the file is closed, and the first
        // problem is kept rather than replaced.
        if (r.out.fd >= 0) stop(r, "has grown to the most a demo may hold");
        return;
    }
    r.pending += line;
    r.events++;
    if (tick) r.ticks++;
}

std::string finish(recorderrec& r, const gamerec& g)
{
    if (r.fresh.empty()) return "";
    const std::string fresh = r.fresh;
    // fresh is cleared first, so a second call returns "" and does nothing.
    r.fresh.clear();
    if (r.out.fd >= 0) {
        r.pending += Demo::finalline(g) + Demo::endline(r.ticks);
        flush(r);
    }
    if (r.out.fd >= 0) {
        const std::string why = Regularfile::syncclose(r.out);
        r.out = {};
        if (!why.empty()) return why + ": the recording is left in " + fresh;
    }
    if (!r.whole) return "the recording is left in " + fresh;
    // Nothing got out, not even the header, so the new file is removed and the target stays as it
    // was.
    if (r.written == 0) {
        std::remove(fresh.c_str());
        return "";
    }
    // The rename replaces the target in one step; errno then holds rename's failure.
    if (std::rename(fresh.c_str(), r.path.c_str()) != 0)
        return "cannot take the place of the old one (" + std::string(std::strerror(errno)) +
               "): the recording is left in " + fresh;
    return "";
}

}  // namespace Demofile
