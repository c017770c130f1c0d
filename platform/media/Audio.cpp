#include "platform/media/Audio.h"

namespace hex {

void NullAudio::play(std::string_view clip, float volume) {
    auto it = plays_.find(clip);
    if (it == plays_.end()) it = plays_.emplace(std::string(clip), 0).first;
    ++it->second;
    ++total_;
    lastVolume_ = volume;
}

int NullAudio::plays(std::string_view clip) const {
    const auto it = plays_.find(clip);
    return it == plays_.end() ? 0 : it->second;
}

} // namespace hex
