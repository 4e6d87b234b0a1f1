// wavwriter.h -- sound files the game reads: WAVE, 16-bit PCM, mono
#pragma once

#include <string>
#include <vector>

namespace Wavwriter {

// The bytes of a WAVE file of the samples (-1..1, clipped), mono at rate.
std::string wave(const std::vector<float>& samples, int rate);
// Writes them to path. Throws std::runtime_error naming the file on failure.
void write(const std::string& path, const std::vector<float>& samples, int rate);

}  // namespace Wavwriter
