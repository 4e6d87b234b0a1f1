// soundfile_test.cpp -- sound files a player may have replaced, damaged in every way we could
// think of: each is read through libsndfile and either taken or refused with a reason
#include <gtest/gtest.h>
#include <sys/stat.h>  // mkfifo
#include <unistd.h>    // getpid

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sound/soundfile.h"
#include "wavwriter.h"

namespace fs = std::filesystem;

namespace {

// A tone of `seconds` at `rate`, as the dungeon tool writes it.
std::string tone(double seconds, int rate = 22050)
{
    // The sample count is truncated: 0.5 s at 22050 gives the 11025 samples the good row expects.
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    // Half full scale, so no sample clips.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(0.5 * std::sin(i * 0.1));
    return Wavwriter::wave(s, rate);
}

void put16(std::string& b, std::size_t at, unsigned v)
{
    // Little-endian, as WAVE fields are stored.
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8 & 0xFF);
}
void put32(std::string& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i) & 0xFF);
}

// A WAVE header of our own for the fields the tool never writes otherwise.
std::string header(int format, int channels, int rate, int bits, std::uint32_t datalength)
{
    // The 44-byte header of a WAVE file with one fmt chunk of 16 bytes followed by the data chunk.
    std::string b(44, '\0');
    b.replace(0, 4, "RIFF");
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data.
    put32(b, 4, 36 + datalength);
    b.replace(8, 8, "WAVEfmt ");
    put32(b, 16, 16);
    // Format 1 is integer PCM and 3 is IEEE float in WAVE; the tests use both.
    put16(b, 20, format);
    put16(b, 22, channels);
    put32(b, 24, rate);
    // Byte rate and block align follow from the other fields, so only the field under test is odd.
    put32(b, 28, rate * channels * bits / 8);
    put16(b, 32, channels * bits / 8);
    put16(b, 34, bits);
    b.replace(36, 4, "data");
    put32(b, 40, datalength);
    return b;
}

// Interleaved 16-bit frames.
std::string frames(int count, int channels, std::int16_t value)
{
    std::string b;
    // Writes count × channels samples of the same value, two little-endian bytes each.
    for (int i = 0; i < count * channels; ++i) {
        b += char(value & 0xFF);
        b += char(value >> 8 & 0xFF);
    }
    return b;
}

std::string floats(const std::vector<float>& v)
{
    std::string b(v.size() * 4, '\0');
    std::memcpy(b.data(), v.data(), b.size());
    return b;
}

TEST(Soundfile, DamagedBytes)
{
    const std::string good = tone(0.5);
    std::string wrongmagic = good;
    wrongmagic.replace(0, 4, "RIFX");
    std::string garbledfmt = good;
    garbledfmt.replace(12, 4, "fmx ");
    std::string huge = good;
    // The data chunk claims far more than the file holds; the sound is still taken with the 11025
    // samples actually present.
    put32(huge, 40, 0xFFFFFFF0u);  // the data chunk claims 4 GB
    put32(huge, 4, 0xFFFFFFF8u);
    std::string nan = header(3, 1, 22050, 32, 16) + floats({NAN, INFINITY, -INFINITY, 2.5f});
    // MPEG frame headers over garbage: the MP3 decoder under libsndfile plays
    // it, writing a line of its own about every bad frame.
    std::string mp3;
    // Twenty frames, each a fixed four-byte frame header followed by 413 pseudo-random bytes.
    for (int i = 0; i < 20; ++i) {
        mp3 += "\xff\xfb\x90\x64";
        for (int j = 0; j < 413; ++j) mp3 += static_cast<char>((i * 7919 + j * 104729) % 251);
    }

    struct row {
        const char* what;
        std::string bytes;
        const char* problem;  // a part of the reason, or "" when the sound is taken
        std::size_t samples;  // when taken
    } rows[] = {
        {"good", good, "", 11025},
        {"empty", "", "is empty", 0},
        {"only the RIFF tag", good.substr(0, 4), "not a sound file", 0},
        {"cut inside the header", good.substr(0, 30), "not a sound file", 0},
        {"cut after the header: no sound", good.substr(0, 44), "holds no sound", 0},
        {"cut in the middle of the sound", good.substr(0, 44 + 2000), "", 1000},
        {"cut in the middle of a sample", good.substr(0, 44 + 2001), "", 1000},
        {"wrong magic", wrongmagic, "not a sound file", 0},
        {"garbled format chunk", garbledfmt, "not a sound file", 0},
        {"huge declared length", huge, "", 11025},
        {"zero channels", header(1, 0, 22050, 16, 200) + frames(100, 1, 1000), "not a sound file", 0},
        {"nine channels", header(1, 9, 22050, 16, 9 * 200) + frames(100, 9, 1000), "has 9 channels", 0},
        {"rate zero", header(1, 1, 0, 16, 200) + frames(100, 1, 1000), "", 0},
        {"a million samples a second", header(1, 1, 1000000, 16, 200) + frames(100, 1, 1000), "samples a second", 0},
        {"31 seconds", tone(31.0, 4000), "longer than 30 seconds", 0},
        {"stereo: mixed down to one", header(1, 2, 22050, 16, 400) + frames(100, 2, 1000), "", 100},
        {"floats beyond full scale and not numbers", nan, "", 4},
        {"a picture", "P6\n2 2\n255\n" + std::string(12, '\x7f'), "not a sound file", 0},
        {"words", "sound shot 0.5\nsine 880\n", "not a sound file", 0},
        {"an MP3", mp3, "not a sound file", 0},
        {"an MP3 with its tag", "ID3\x03" + std::string(6, '\0') + mp3, "not a sound file", 0},
        {"FLAC's mark over garbage", "fLaC" + mp3, "not a sound file", 0},
    };
    // A cut file keeps whole samples only: 2000 or 2001 data bytes both give 1000 16-bit samples.
    for (const row& r : rows) {
        const Sound::readrec got = Sound::readbytes(r.bytes);
        // Only requires some reason, not any particular wording.
        if (std::string(r.what) == "rate zero") {  // libsndfile refuses it one way or another
            EXPECT_FALSE(got.problem.empty()) << r.what;
            continue;
        }
        // A refused sound must carry the expected phrase on a single line and no samples.
        if (*r.problem) {
            EXPECT_NE(got.problem.find(r.problem), std::string::npos) << r.what << ": " << got.problem;
            EXPECT_TRUE(got.sound.samples.empty()) << r.what;
            EXPECT_EQ(got.problem.find('\n'), std::string::npos) << r.what << ": one line";
        } else {
            EXPECT_EQ(got.problem, "") << r.what;
            EXPECT_EQ(got.sound.samples.size(), r.samples) << r.what;
            EXPECT_GT(got.sound.rate, 0) << r.what;
        }
    }
    // The floats: clamped to full scale, and what is no number is silence.
    const Sound::readrec f = Sound::readbytes(nan);
    ASSERT_EQ(f.sound.samples.size(), 4u);
    // The NaN sample becomes silence, and 2.5 is clamped to full scale, 32767.
    EXPECT_EQ(f.sound.samples[0], 0);
    EXPECT_EQ(f.sound.samples[3], 32767);
    // Stereo is mixed, not the left channel alone.
    const Sound::readrec st = Sound::readbytes(header(1, 2, 22050, 16, 8) + frames(1, 1, 1000) + frames(1, 1, 3000));
    ASSERT_EQ(st.sound.samples.size(), 1u);
    EXPECT_NEAR(st.sound.samples[0], 2000, 2);
}

class Soundfiles : public ::testing::Test {
   protected:
    void SetUp() override
    {
        // A directory per process, so concurrent runs don't share files. It is cleared first in
        // case an earlier run with the same pid left files behind.
        dir = fs::temp_directory_path() / ("vesk-soundfile-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(Soundfiles, WhatLiesInAFilesPlace)
{
    std::ofstream(dir / "good.wav", std::ios::binary) << tone(0.25);
    fs::create_symlink(dir / "good.wav", dir / "link.wav");
    fs::create_symlink(dir / "nowhere.wav", dir / "dangling.wav");
    fs::create_directories(dir / "adir.wav");
    ::mkfifo((dir / "fifo.wav").c_str(), 0600);
    {
        std::ofstream big(dir / "big.wav", std::ios::binary);
        big << tone(0.1);
        // Seeking past the end and writing one byte makes the file just over Sound::mostbytes
        // without writing the bytes in between.
        big.seekp(Sound::mostbytes + 10);
        big << 'x';
    }
    struct row {
        const char* what;
        fs::path path;
        const char* problem;
    } rows[] = {
        {"a good file", dir / "good.wav", ""},
        {"a link to it", dir / "link.wav", ""},
        {"missing", dir / "none.wav", "is missing"},
        {"a dangling link", dir / "dangling.wav", "is missing"},
        {"a directory", dir / "adir.wav", "not a regular file"},
        {"a fifo, which must not block", dir / "fifo.wav", "not a regular file"},
        {"a device", "/dev/zero", "not a regular file"},
        {"bigger than 16 MB", dir / "big.wav", "bigger than 16 MB"},
        {"below a regular file", dir / "good.wav" / "x.wav", "cannot be opened"},
    };
    for (const row& r : rows) {
        // Each path names something other than a plain readable file, so each case tests a
        // separate refusal reason.
        const Sound::readrec got = Sound::readfile(r.path.string());
        if (*r.problem)
            EXPECT_NE(got.problem.find(r.problem), std::string::npos) << r.what << ": " << got.problem;
        else
            EXPECT_EQ(got.problem, "") << r.what;
        // Samples must be empty exactly when a refusal is expected.
        EXPECT_EQ(got.sound.samples.empty(), *r.problem != 0) << r.what;
    }
}

}  // namespace
