// wavwriter.cpp -- WAVE files of 16-bit samples
#include "wavwriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "base/regularfile.h"

namespace Wavwriter {

namespace {

// Appends the low bytes of v, least significant first; for example v=0x1234 with bytes=2 appends
// 0x34 then 0x12, and any bits above 8*bytes are dropped.
void le(std::string& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::string wave(const std::vector<float>& samples, int rate)
{
    // Size of the data chunk, at two bytes per sample.
    const std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size counts everything after this field: "WAVE", the 24-byte fmt chunk and the
    // 8-byte data header make 36, so 100 samples give 236.
    le(out, 36 + data, 4);
    out += "WAVEfmt ";
    le(out, 16, 4);
    le(out, 1, 2);  // PCM
    le(out, 1, 2);  // mono
    le(out, static_cast<std::uint32_t>(rate), 4);
    le(out, static_cast<std::uint32_t>(rate) * 2, 4);
    le(out, 2, 2);   // bytes per frame
    le(out, 16, 2);  // bits per sample
    out += "data";
    le(out, data, 4);
    for (float s : samples) {
        // Clamped to -1..1 and scaled by 32767, so -1 gives -32767; for example 0.5 gives
        // lround(16383.5) = 16384.
        const long v = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
        // Masking the int16 keeps its two's-complement bit pattern, so -1 is written as 0xFFFF.
        le(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xFFFF, 2);
    }
    return out;
}

void write(const std::string& path, const std::vector<float>& samples, int rate)
{
    const std::string bytes = wave(samples, rate);
    // A non-empty result is the failure reason.
    const std::string why = Regularfile::write(path, bytes.data(), bytes.size());
    if (!why.empty()) throw std::runtime_error("cannot write " + path + ": " + why);
}

}  // namespace Wavwriter
