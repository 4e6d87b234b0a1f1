// soundrecipe_test.cpp -- sound recipes read and played into samples, the WAVE bytes, the game's
// own recipes
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "sound/sounds.h"
#include "soundrecipe.h"
#include "wavwriter.h"

namespace {

// Sample rate for every render and every per-second measure below. A quarter of it, 11025 samples,
// is the expected length of a 0.25 s sound.
constexpr int rate = 44100;

// Reads the text as if it came from "t.txt" and returns its first recipe. at(0) throws if parse
// yields none.
Soundrecipe::reciperec one(const std::string& text) { return Soundrecipe::parse(text, "t.txt").at(0); }

// Gives the largest absolute sample in [from, to). The end is clamped to the vector's size, so the
// default reads to the end, and an empty range gives 0.
double peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
    double p = 0.0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(double(s[i])));
    return p;
}

// Upward zero crossings per second between two sample indices: the pitch of a plain wave.
double crossings(const std::vector<float>& s, std::size_t from, std::size_t to)
{
    int n = 0;
    // Counts each step from a negative sample to one at or above zero.
    for (std::size_t i = from + 1; i < to; ++i) n += s[i - 1] < 0.0f && s[i] >= 0.0f;
    // Scales the count to crossings per second. For example, 20 crossings in rate/10 = 4410
    // samples gives 20 * 44100 / 4410 = 200 Hz.
    return n * double(rate) / (to - from);
}

// Mean size of the step from one sample to the next: how much of the sound is high.
double roughness(const std::vector<float>& s)
{
    // Step sizes are summed against sample levels, so the ratio does not change with the sound's
    // overall volume, and a constant signal gives 0.
    double sum = 0.0, level = 0.0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        sum += std::fabs(double(s[i]) - s[i - 1]);
        level += std::fabs(double(s[i]));
    }
    return sum / level;
}

TEST(Soundrecipe, MistakesNameTheLine)
{
    struct row {
        const char* text;
        const char* message;
    } rows[] = {
        {"sine 440\n", "t.txt:1: a voice before the first 'sound'"},
        {"sound a 1\n", "t.txt:1: sound 'a' has no voice"},
        {"sound a\nsine 440\n", "t.txt:1: 'sound' needs a name and a length in seconds"},
        {"sound a x\nsine 440\n", "t.txt:1: length 'x' is not a number"},
        {"sound a 0\nsine 440\n", "t.txt:1: length 0 is outside 0.01..30"},
        {"sound a 1 forever\nsine 440\n", "t.txt:1: unknown word 'forever' after the sound's length (loop, peak LEVEL)"},
        {"sound a 1\n\n# note\nbuzz 440\n", "t.txt:4: unknown voice 'buzz' (sine, square, saw, triangle or noise)"},
        {"sound a 1\nsine\n", "t.txt:2: sine needs a pitch in Hz"},
        {"sound a 1\nsine 440>nan\n", "t.txt:2: pitch 'nan' is not a number"},
        {"sound a 1\nsine 440 gain\n", "t.txt:2: 'gain' needs a value"},
        {"sound a 1\nsine 440 wobble 3\n", "t.txt:2: unknown option 'wobble'"},
        {"sound a 1\nnoise lowpass 5\n", "t.txt:2: lowpass 5 is outside 10..20000"},
        {"sound a 1\nnoise at 2\n", "t.txt:2: at 2 is outside 0..1"},
        {"sound a 1\nnoise\nsound a 2\nnoise\n", "t.txt:3: a second sound named 'a'"},
    };
    for (const row& r : rows) {
        try {
            Soundrecipe::parse(r.text, "t.txt");
            // Reached only when parse returns without throwing.
            ADD_FAILURE() << "accepted: " << r.text;
        } catch (const Soundrecipe::error& e) {
            EXPECT_EQ(std::string(e.what()), r.message) << r.text;
        }
    }
}

TEST(Soundrecipe, ReadsEveryOption)
{
    // Everything after '#' is ignored, and every voice option sits on one line.
    const Soundrecipe::reciperec r = one(
        "sound zap 0.5 loop peak 0.5   # comment\n"
        "  saw 440>110 at 0.1 for 0.2 attack 0.01 decay 0.3 release 0.02 every 0.1 gain 0.7 "
        "lowpass 3000>300 highpass 50 q 2 vibrato 6 0.5 tremolo 8 0.25\n");
    EXPECT_EQ(r.name, "zap");
    EXPECT_EQ(r.seconds, 0.5);
    EXPECT_TRUE(r.loop);
    EXPECT_EQ(r.peak, 0.5);
    ASSERT_EQ(r.voices.size(), 1u);
    const Soundrecipe::voicerec& v = r.voices[0];
    EXPECT_EQ(v.kind, Soundrecipe::wave::saw);
    EXPECT_EQ(v.pitch.from, 440.0);
    EXPECT_EQ(v.pitch.to, 110.0);
    EXPECT_EQ(v.at, 0.1);
    EXPECT_EQ(v.length, 0.2);
    EXPECT_EQ(v.attack, 0.01);
    EXPECT_EQ(v.decay, 0.3);
    EXPECT_EQ(v.release, 0.02);
    EXPECT_EQ(v.every, 0.1);
    EXPECT_EQ(v.gain, 0.7);
    EXPECT_EQ(v.lowpass.from, 3000.0);
    EXPECT_EQ(v.lowpass.to, 300.0);
    EXPECT_EQ(v.highpass.from, 50.0);
    // A single value with no '>' sets both ends of the range to that value.
    EXPECT_EQ(v.highpass.to, 50.0);
    EXPECT_EQ(v.q, 2.0);
    EXPECT_EQ(v.vibratorate, 6.0);
    EXPECT_EQ(v.vibratodepth, 0.5);
    EXPECT_EQ(v.tremolorate, 8.0);
    EXPECT_EQ(v.tremolodepth, 0.25);
    EXPECT_EQ(Soundrecipe::describe(r), "zap (0.5 s, loop): " + v.text);
}

TEST(Synth, LengthPeakAndTheSameBytesEachTime)
{
    // Gain 2 pushes the mix above 1, yet the render scales it to the recipe's peak of 0.5.
    const Soundrecipe::reciperec r = one("sound a 0.25 peak 0.5\nnoise decay 0.1\nsine 300 gain 2\n");
    const std::vector<float> s = Synth::render(r, rate);
    EXPECT_EQ(s.size(), std::size_t(rate / 4));
    EXPECT_NEAR(peak(s), 0.5, 1e-6);
    // Rendering again gives identical samples, so the noise is not drawn from a varying source.
    EXPECT_EQ(Synth::render(r, rate), s);
    // Another name seeds other noise.
    Soundrecipe::reciperec b = r;
    b.name = "b";
    // Only the name changed, so the noise seed follows the name.
    EXPECT_NE(Synth::render(b, rate), s);
}

TEST(Synth, PitchGlidesAndVoicesStartWhereTheySay)
{
    const std::vector<float> s = Synth::render(one("sound a 1\nsine 200>800 release 0\n"), rate);
    // The first tenth is centred at 0.05 s, where an exponential glide from 200 to 800 is at 200 *
    // 4^0.05, about 214 Hz. The last tenth's centre at 0.95 s gives about 748 Hz.
    EXPECT_NEAR(crossings(s, 0, rate / 10), 200 * std::pow(4.0, 0.05), 15);
    EXPECT_NEAR(crossings(s, rate * 9 / 10, rate), 800 * std::pow(4.0, -0.05), 30);

    const std::vector<float> late = Synth::render(one("sound a 1\nsine 300 at 0.5 for 0.2\n"), rate);
    // Silent before sample 22050 (0.5 s), loud up to 0.7 s, and silent again from sample 30871.
    EXPECT_EQ(peak(late, 0, rate / 2), 0.0);
    EXPECT_GT(peak(late, rate / 2, rate * 7 / 10), 0.5);
    EXPECT_EQ(peak(late, rate * 7 / 10 + 1), 0.0);
}

TEST(Synth, EnvelopesAndRepeats)
{
    // decay: -60 dB after its time; every: the envelope again each period.
    const std::vector<float> d = Synth::render(one("sound a 1\nsine 500 decay 0.2\n"), rate);
    EXPECT_GT(peak(d, 0, rate / 20), 0.5);
    // A drop of -60 dB is a factor of 0.001. The 500 samples after 0.2 s (8820 samples) must stay
    // below that, with a small margin.
    EXPECT_LT(peak(d, rate / 5, rate / 5 + 500), 0.9 * 0.0011);
    const std::vector<float> e = Synth::render(one("sound a 1\nsine 500 decay 0.05 every 0.25\n"), rate);
    for (int beat = 0; beat < 4; ++beat) {
        // Each beat is 11025 samples long. It must be loud in its first 882 samples (20 ms), then
        // below 0.01 from 0.2 s into the beat until 10 samples before the next.
        EXPECT_GT(peak(e, beat * rate / 4, beat * rate / 4 + rate / 50), 0.5) << beat;
        EXPECT_LT(peak(e, beat * rate / 4 + rate / 5, (beat + 1) * rate / 4 - 10), 0.01) << beat;
    }
    // A voice ends without a step: the last samples fade to nothing.
    const std::vector<float> h = Synth::render(one("sound a 0.5\nsquare 100\n"), rate);
    // The square voice has no release option, yet its final sample must still be near zero.
    EXPECT_LT(std::fabs(h.back()), 0.01);
}

TEST(Synth, FiltersTakeTheHighsOrTheLows)
{
    const double plain = roughness(Synth::render(one("sound a 0.5\nnoise\n"), rate));
    const double low = roughness(Synth::render(one("sound a 0.5\nnoise lowpass 500\n"), rate));
    const double high = roughness(Synth::render(one("sound a 0.5\nnoise highpass 8000\n"), rate));
    // A lowpass at 500 Hz leaves small sample-to-sample steps, while a highpass at 8000 Hz leaves
    // mostly large ones.
    EXPECT_LT(low, plain * 0.2);
    EXPECT_GT(high, plain * 1.2);
}

TEST(Synth, ALoopRunsOnIntoItsStart)
{
    // A pitch that does not fit the loop's length a whole number of times.
    const std::vector<float> s = Synth::render(one("sound a 0.5 loop\nsaw 97 lowpass 2000\nnoise lowpass 400 gain 0.3\n"), rate);
    double biggest = 0.0;
    for (std::size_t i = 1; i < s.size(); ++i) biggest = std::max(biggest, std::fabs(double(s[i]) - s[i - 1]));
    // The wrap from the last sample to the first may be at most 1.5 times the largest step
    // anywhere inside the sound.
    EXPECT_LT(std::fabs(double(s.front()) - s.back()), 1.5 * biggest) << "no step where the loop joins";
    // The same without loop ends in silence.
    const std::vector<float> plain = Synth::render(one("sound a 0.5\nsaw 97 lowpass 2000\n"), rate);
    EXPECT_LT(std::fabs(plain.back()), 0.01);
}

TEST(Wavwriter, SixteenBitMono)
{
    const std::string w = Wavwriter::wave({0.0f, 1.0f, -1.0f, 2.0f, 0.5f}, 22050);
    // The header is 44 bytes, followed by two bytes per sample: 44 + 5 * 2 = 54.
    ASSERT_EQ(w.size(), 44u + 10u);
    EXPECT_EQ(w.substr(0, 4), "RIFF");
    EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(w.substr(36, 4), "data");
    // Reads the header fields as little-endian.
    auto u16 = [&w](std::size_t at) { return (unsigned char)w[at] | (unsigned char)w[at + 1] << 8; };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    // The RIFF size counts everything after its first 8 bytes: 36 more header bytes plus 10 data
    // bytes.
    EXPECT_EQ(u32(4), 36 + 10);
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u32(24), 22050);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(u32(40), 10);
    // Values beyond ±1 clip to ±32767, and 0.5 * 32767 = 16383.5 comes out as 16384.
    const int samples[] = {0, 32767, -32767, 32767, 16384};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(int16_t(u16(44 + 2 * i)), samples[i]) << i;
}

TEST(Soundrecipe, TheGamesOwnRecipesMakeEverySoundItPlays)
{
    // Every bundled recipe must name a sound the game plays, since byname returns soundcount for
    // unknown names. Its loop flag must also match the game's.
    const std::vector<Soundrecipe::reciperec> all = Soundrecipe::parse(Soundrecipe::bundled(), "data/sounds.txt");
    std::set<std::string> names;
    for (const Soundrecipe::reciperec& r : all) {
        names.insert(r.name);
        EXPECT_NE(Sound::byname(r.name), Sound::soundcount) << r.name << ": the game plays no such sound";
        EXPECT_EQ(r.loop, Sound::looped(Sound::byname(r.name))) << r.name;
        const std::vector<float> s = Synth::render(r, rate);
        EXPECT_NEAR(peak(s), r.peak, 1e-6) << r.name;
        if (!r.loop) {
            EXPECT_LT(std::fabs(s.back()), 0.01) << r.name << " ends without a click";
        }
    }
    // Parse refuses duplicate names and every name is one the game knows, so an equal count means
    // every sound has a recipe.
    EXPECT_EQ(names.size(), std::size_t(Sound::soundcount));
}

}  // namespace
