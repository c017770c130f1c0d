/*
 * Holds the player's mix in range and implements the silent backend, which counts plays per clip.
 */
#include "platform/media/Audio.h"

#include <algorithm>

namespace hex {

void Audio::setVolumes(float music, float effects) {
    // NaN is silence, not a poisoned mix.
    const auto held = [](float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; };
    music_ = held(music);
    effects_ = held(effects);
    // Runs after both values are stored, so the hook reads the new mix.
    volumesChanged();
}

int& NullAudio::entryOf(std::string_view clip) {
    auto it = plays_.find(clip);
    // The key string is built only for a new name; a known one is found by its view.
    if (it == plays_.end()) it = plays_.emplace(std::string(clip), 0).first;
    return it->second;
}

void NullAudio::expect(std::string_view clip) {
    entryOf(clip);
}

void NullAudio::play(std::string_view clip, float volume) {
    ++entryOf(clip);
    ++total_;
    lastVolume_ = volume * effectsVolume();
}

int NullAudio::plays(std::string_view clip) const {
    const auto it = plays_.find(clip);
    return it == plays_.end() ? 0 : it->second;
}

} // namespace hex
