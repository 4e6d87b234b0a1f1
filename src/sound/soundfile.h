// soundfile.h -- reading a sound file the player may have replaced, through libsndfile, refusing
// anything damaged, strange or too big with a reason instead of failing
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Sound {

// Mono 16-bit samples at rate samples per second.
struct samplesrec {
    std::vector<std::int16_t> samples;
    int rate = 0;
};

struct readrec {
    samplesrec sound;
    std::string problem;  // why it was refused; empty when the sound is good
};

// What we take: 1 to 8 channels (mixed down to one), 4000 to 192000 samples
// a second, at most 30 seconds, a file of at most 16 MB.
constexpr int mostchannels = 8;
constexpr int lowestrate = 4000, highestrate = 192000;
constexpr double longestsound = 30.0;
constexpr long mostbytes = 16L * 1024 * 1024;

// The sound of a file's bytes, in any format libsndfile reads.
readrec readbytes(const std::string& bytes);
// The sound of a file. Only a regular file is opened, without blocking (a
// fifo or a device in its place is refused, not waited for).
readrec readfile(const std::string& path);

}  // namespace Sound
