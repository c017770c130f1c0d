/*
 * Mixes a recipe's layers into one buffer and scales the result to 16 bits. The buffer is sized
 * from the delay and length of every layer before any is rendered, so the additions stay in
 * bounds. Sums may pass 1, as the peak is measured on the finished mix.
 */
#include "Sound.h"

#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace hex::sfx {

std::vector<std::int16_t> renderSound(const SoundRecipe& recipe, int sampleRate) {
    const auto startOf = [&](const Voice& voice) {
        return static_cast<std::size_t>(std::lround(voice.delay * sampleRate));
    };
    const auto lengthOf = [&](const Voice& voice) {
        return static_cast<std::size_t>(std::ceil(voice.envelope.length() * sampleRate));
    };

    std::size_t total = 0;
    for (const Voice& voice : recipe.layers)
        total = std::max(total, startOf(voice) + lengthOf(voice));
    // One more sample than the longest layer needs: it lies past every envelope, so it is 0.
    std::vector<double> mix(total + 1, 0.0);

    for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
        const Voice& voice = recipe.layers[i];
        const auto samples =
            renderVoice(voice, recipe.seed + static_cast<std::uint32_t>(i), sampleRate, lengthOf(voice));
        const std::size_t start = startOf(voice);
        for (std::size_t j = 0; j < samples.size(); ++j)
            mix[start + j] += samples[j] * voice.level;
    }

    double peak = 0;
    for (double value : mix)
        peak = std::max(peak, std::abs(value));
    // With volume 1 and a peak of 2 the scale is 16383.5, so the loudest sample becomes 32767. The
    // test avoids dividing by a peak of 0.
    const double scale = peak > 0 ? recipe.volume * 32767 / peak : 0;
    std::vector<std::int16_t> out(mix.size());
    std::transform(mix.begin(), mix.end(), out.begin(),
                   [&](double value) { return static_cast<std::int16_t>(std::lround(value * scale)); });
    return out;
}

} // namespace hex::sfx
