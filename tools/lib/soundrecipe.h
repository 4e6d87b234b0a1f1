// soundrecipe.h -- our text format for sounds: each a few voices (oscillators or noise, with
// envelopes and filters), and the game's own recipes
//
//   # a comment
//   sound NAME SECONDS [loop] [peak LEVEL]
//   WAVE [HZ[>HZ]] [OPTION VALUE ...]      one line per voice, mixed
//
// WAVE is sine, square, saw, triangle (each with a pitch, gliding
// exponentially from the first to the second over the voice) or noise
// (white, no pitch). Options of a voice:
//   at S        starts S seconds into the sound (0)
//   for S       lasts S seconds (to the end of the sound)
//   attack S    rises linearly over S seconds (0.002)
//   decay S     then falls exponentially, to -60 dB after S seconds (held)
//   release S   fades out over the last S seconds of the voice (0.005)
//   every S     the envelope starts again every S seconds: beats, steps
//   gain G      its share of the mix (1)
//   lowpass HZ[>HZ], highpass HZ[>HZ]   two-pole filters, gliding like the pitch
//   q Q         the filters' resonance (0.707, no peak)
//   vibrato HZ SEMITONES   pitch swinging up and down
//   tremolo HZ DEPTH       level swinging down by up to DEPTH (0..1)
// The mix is scaled so that its peak is LEVEL (0.9) of full scale. A loop is
// made to join its end to its start without a click.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace Soundrecipe {

// A mistake in a recipe source: what() is "FILE:LINE: message".
struct error : std::runtime_error {
    error(const std::string& file, int line, const std::string& msg);
};

enum class wave { sine, square, saw, triangle, noise };

// A value gliding over a voice; from == to for a fixed one, 0 for none.
struct glide {
    double from = 0.0, to = 0.0;
};

struct voicerec {
    wave kind = wave::sine;
    glide pitch;
    double at = 0.0, length = -1.0;  // length -1: to the end of the sound
    double attack = 0.002, decay = 0.0, release = 0.005, every = 0.0;
    double gain = 1.0;
    glide lowpass, highpass;
    double q = 0.707;
    double vibratorate = 0.0, vibratodepth = 0.0;
    double tremolorate = 0.0, tremolodepth = 0.0;
    std::string text;  // the line as written, for descriptions
};

struct reciperec {
    std::string name;
    double seconds = 0.0;
    bool loop = false;
    double peak = 0.9;
    std::vector<voicerec> voices;
    int line = 0;
};

// The recipes of a source text; `file` names it in messages. Throws error.
std::vector<reciperec> parse(const std::string& text, const std::string& file);
// Reads a recipe file. Throws error (line 0 when it cannot be read).
std::vector<reciperec> parsefile(const std::string& path);

// The recipes the game's sounds are made from (data/sounds.txt, built into the tool).
const std::string& bundled();

// One line: "NAME (SECONDS s[, loop]): VOICE + VOICE ...".
std::string describe(const reciperec& r);

}  // namespace Soundrecipe

namespace Synth {

// The samples of a recipe, mono at rate samples per second, within -1..1.
// The same recipe always gives the same samples.
std::vector<float> render(const Soundrecipe::reciperec& r, int rate);

}  // namespace Synth
