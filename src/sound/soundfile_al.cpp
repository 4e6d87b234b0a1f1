// soundfile_al.cpp -- sound files read with libsndfile from memory, checked before they are played
#include "sound/soundfile.h"

#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/quietstderr.h"
#include "base/regularfile.h"

namespace Sound {

namespace {

// libsndfile reads from the bytes already in memory: what it is told about
// the file's length cannot make it read or allocate beyond them.
struct memfile {
    const std::string& bytes;
    sf_count_t at = 0;
};

sf_count_t length(void* user) { return static_cast<sf_count_t>(static_cast<memfile*>(user)->bytes.size()); }

sf_count_t seek(sf_count_t offset, int whence, void* user)
{
    memfile& m = *static_cast<memfile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(m.bytes.size());
    sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? m.at + offset : size + offset;
    if (to < 0 || to > size) return -1;
    m.at = to;
    return to;
}

sf_count_t read(void* ptr, sf_count_t count, void* user)
{
    memfile& m = *static_cast<memfile*>(user);
    const sf_count_t size = static_cast<sf_count_t>(m.bytes.size());
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - m.at));
    if (n > 0) std::memcpy(ptr, m.bytes.data() + m.at, static_cast<std::size_t>(n));
    m.at += n;
    return n;
}

sf_count_t write(const void*, sf_count_t, void*) { return 0; }

sf_count_t tell(void* user) { return static_cast<memfile*>(user)->at; }

readrec refused(const std::string& why)
{
    readrec r;
    r.problem = why;
    return r;
}

// The formats the game takes, by their first bytes. libsndfile reads more,
// MP3 among them, whose decoder writes lines of its own about a damaged file.
bool takenformat(const std::string& b)
{
    auto at = [&b](std::size_t i, const char* mark) { return b.size() >= i + 4 && b.compare(i, 4, mark) == 0; };
    return (at(0, "RIFF") && at(8, "WAVE")) || at(0, "fLaC") || at(0, "OggS");
}

}  // namespace

readrec readbytes(const std::string& bytes)
{
    if (bytes.empty()) return refused("is empty");
    if (!takenformat(bytes)) return refused("is not a sound file of the formats the game takes (WAV, FLAC, Ogg)");
    // The decoders under libsndfile may still write on stderr; the one line
    // naming the file says what matters.
    Quietstderr::quiet quiet;
    memfile m{bytes};
    SF_VIRTUAL_IO io{length, seek, read, write, tell};
    SF_INFO info{};
    SNDFILE* f = sf_open_virtual(&io, SFM_READ, &info, &m);
    if (!f) return refused(std::string("is not a sound file libsndfile can read (") + sf_strerror(nullptr) + ")");
    readrec r;
    if (info.channels < 1 || info.channels > mostchannels)
        r.problem = "has " + std::to_string(info.channels) + " channels";
    else if (info.samplerate < lowestrate || info.samplerate > highestrate)
        r.problem = "has " + std::to_string(info.samplerate) + " samples a second";
    if (!r.problem.empty()) {
        sf_close(f);
        return r;
    }
    // The frame count the file claims is not trusted: read until the end, in
    // blocks, and stop at the longest sound taken.
    const long most = static_cast<long>(longestsound * info.samplerate);
    std::vector<float> block(static_cast<std::size_t>(4096) * info.channels);
    std::vector<std::int16_t>& out = r.sound.samples;
    for (;;) {
        const sf_count_t got = sf_readf_float(f, block.data(), 4096);
        if (got <= 0) break;
        for (sf_count_t i = 0; i < got; ++i) {
            double sum = 0.0;
            for (int c = 0; c < info.channels; ++c) sum += block[i * info.channels + c];
            double v = sum / info.channels;
            if (!std::isfinite(v)) v = 0.0;
            out.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0)));
        }
        if (static_cast<long>(out.size()) > most) break;
    }
    const bool broken = sf_error(f) != SF_ERR_NO_ERROR && out.empty();
    sf_close(f);
    if (static_cast<long>(out.size()) > most)
        return refused("is longer than " + std::to_string(static_cast<int>(longestsound)) + " seconds");
    if (broken || out.empty()) return refused("holds no sound");
    r.sound.rate = info.samplerate;
    return r;
}

readrec readfile(const std::string& path)
{
    // Only a regular file is read, opened without blocking: a fifo or a device
    // put in a sound's place must not hold the game up.
    errno = 0;
    std::string bytes;
    const std::string problem = Regularfile::read(path, static_cast<std::uint64_t>(mostbytes), bytes,
                                                  [](std::uint64_t, std::uint64_t most) {
                                                      return "is bigger than " + std::to_string(most / (1024 * 1024)) + " MB";
                                                  });
    if (problem.empty()) return readbytes(bytes);
    if (problem.rfind("cannot be opened", 0) == 0 && errno == ENOENT) return refused("is missing");
    return refused(problem.rfind("not ", 0) == 0 ? "is " + problem : problem);
}

}  // namespace Sound
