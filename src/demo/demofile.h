// demofile.h -- demo files: read whole before play, written as play goes
//
// Only regular files are read or written (Regularfile), so a named pipe or a
// device in a demo's place is refused instead of hanging the game.
#pragma once

#include <string>

#include "demo/demo.h"
#include "base/regularfile.h"

namespace Demofile {

// The whole file into text. Returns "" or the problem in a few words.
std::string read(const std::string& path, std::string& text);

// A demo being recorded. Lines wait in `pending` and go to the file at each
// tick, so a crash leaves the demo up to the last tick.
struct recorderrec {
    Regularfile::file out;  // closed when done or when a write failed
    std::string path;
    std::string pending;
    int ticks = 0;
    std::string problem;  // the first write that failed; nothing is written after it
};

// Opens (makes or empties) the file. Returns "" or the problem.
std::string open(recorderrec& r, const std::string& path);
bool recording(const recorderrec& r);
// The header lines, once the dungeon is known.
void header(recorderrec& r, const Demo::demorec& d);
// An input, a setting, a tick (written out with what came before it), a result.
void note(recorderrec& r, const Demo::eventrec& e);
// Where the game stands now and the end line; closes the file.
void finish(recorderrec& r, const gamerec& g);

}  // namespace Demofile
