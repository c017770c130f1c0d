#pragma once

#include "Voice.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hex::sfx {

// Renders `count` samples of one voice at `sampleRate`, starting at the voice's own time 0 (its
// `delay` and `level` are the mixer's business). Values lie in [-1, 1], give or take the small
// overshoot of the low-pass on sharp edges. Samples from the envelope's end on are exactly 0,
// because the envelope is applied after the filter. Noise comes from a generator seeded with
// `seed`, so the same seed gives the same samples on every run and platform.
std::vector<double> renderVoice(const Voice& voice, std::uint32_t seed, int sampleRate, std::size_t count);

} // namespace hex::sfx
