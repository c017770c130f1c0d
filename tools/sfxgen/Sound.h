#pragma once

#include "Voice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hex::sfx {

inline constexpr int kSampleRate = 22050;

// One named sound effect: its layers are mixed, each at its delay and level, and the mix is
// scaled so that its loudest sample reaches `volume` (0 to 1 of full scale). That keeps the
// relative loudness of the game's sounds in one number each, and no mix can clip.
struct SoundRecipe {
    std::string name;
    double volume = 1;
    std::uint32_t seed = 1; // noise seed; layer i draws from its own stream derived from it
    std::vector<Voice> layers;
};

// Renders the recipe as 16-bit samples at `sampleRate`. The result runs until the last layer has
// ended and closes on a zero sample, so the sound never ends with a click. A mix that is silent
// throughout comes back as all zeros.
std::vector<std::int16_t> renderSound(const SoundRecipe& recipe, int sampleRate);

} // namespace hex::sfx
