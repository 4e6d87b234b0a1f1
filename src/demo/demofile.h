// demofile.h -- demo files: read whole before play, written as play goes
//
// Only regular files are read or written (Regularfile), so a named pipe or a
// device in a demo's place is refused instead of hanging the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "demo/demo.h"
#include "base/regularfile.h"

namespace Demofile {

// The whole file into text. Returns "" or the problem in a few words.
std::string read(const std::string& path, std::string& text);

// Where a recording of `path` goes: the file it names, links followed, as an
// absolute path, which holds when the dungeon becomes the working directory.
std::string target(const std::string& path);
// Why a recording must not go to target (a path as target() gives it), or "":
// it is one of the dungeon's files (its level files, titles and everything in
// its Data, by any name that leads to them, and the names the game would
// read there), or it lies in the game's state folder (the saves). Folders
// and files are compared by what they are (device and inode), not by name.
std::string forbidden(const std::string& target, const std::string& dungeon, const std::string& statefolder);

// A demo being recorded. It is written into a new file beside its target,
// path + ".new", which takes the target's place when the recording ends; until
// then whatever was at the target stays as it was. Lines wait in `pending`
// and go to the file just before each tick, a tick's result with it, so the
// file always ends on whole lines before a tick: a crash leaves the demo up to
// the tick before the last. A write that fails stops the recording there (the
// part of it that got out is cut off again), as does a demo grown to what the
// reader takes: what is in the file replays to where it stopped.
struct recorderrec {
    Regularfile::file out;  // closed when done or when the recording stopped
    std::string path;       // the target
    std::string fresh;      // the new file beside it
    std::string pending;
    std::uint64_t written = 0;  // bytes in the file, whole lines
    bool whole = true;          // false when a stop could not cut back what got out
    int ticks = 0;              // in the file and pending
    std::size_t events = 0;     // likewise
    std::string problem;        // why the recording stopped early; nothing is written after it
};

// Makes the new file beside target: only when nothing is in its way, never
// through a link; anything but a regular file at the target is refused.
// Returns "" or the problem.
std::string open(recorderrec& r, const std::string& target);
// The header lines, once the dungeon is known.
void header(recorderrec& r, const Demo::demorec& d);
// An input, a setting, a tick (what came before it written out first), a result.
void note(recorderrec& r, const Demo::eventrec& e);
// Where the game stands now and the end line, on the disk; then the new file
// takes the target's place. A recording stopped early takes it as it stands,
// when its header got out whole; one without is removed, the target left as
// it was. Returns "" or the problem.
std::string finish(recorderrec& r, const gamerec& g);

}  // namespace Demofile
