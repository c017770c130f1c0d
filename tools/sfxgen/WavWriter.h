#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace hex::sfx {

// A complete RIFF/WAVE file: PCM, one channel, 16 bits a sample, little-endian, the 44-byte
// canonical header followed by the samples.
std::vector<std::uint8_t> encodeWav(std::span<const std::int16_t> samples, int sampleRate);

// Writes encodeWav's bytes to `path`; throws std::runtime_error naming the path if it cannot.
void writeWav(const std::string& path, std::span<const std::int16_t> samples, int sampleRate);

} // namespace hex::sfx
