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

// A demo being recorded. Lines wait in `pending` and go to the file just
// before each tick, a tick's result with it, so the file always ends on whole
// lines before a tick: a crash leaves the demo up to the tick before the last.
// A write that fails stops the recording there (the part of it that got out
// is cut off again), as does a demo grown to what the reader takes: what is
// in the file replays to where it stopped.
struct recorderrec {
    Regularfile::file out;  // closed when done or when the recording stopped
    std::string path;
    std::string pending;
    std::uint64_t written = 0;  // bytes in the file, whole lines
    int ticks = 0;              // in the file and pending
    std::size_t events = 0;     // likewise
    std::string problem;        // why the recording stopped early; nothing is written after it
};

// Opens (makes or empties) the file. Returns "" or the problem.
std::string open(recorderrec& r, const std::string& path);
bool recording(const recorderrec& r);
// The header lines, once the dungeon is known.
void header(recorderrec& r, const Demo::demorec& d);
// An input, a setting, a tick (what came before it written out first), a result.
void note(recorderrec& r, const Demo::eventrec& e);
// Where the game stands now and the end line; closes the file.
void finish(recorderrec& r, const gamerec& g);

}  // namespace Demofile
