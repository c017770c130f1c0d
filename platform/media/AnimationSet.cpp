/*
 * Turns normalized time into a sheet frame and finds states by exact name, changing nothing.
 */
#include "platform/media/AnimationSet.h"

#include <cmath>

namespace hex {

float AnimationState::duration() const {
    return fps > 0.0f ? static_cast<float>(frames.size()) / fps : 0.0f;
}

int AnimationState::frameAt(float normalizedTime) const {
    if (frames.empty()) return -1;
    const auto count = static_cast<int>(frames.size());
    // With 4 frames, 0.6 gives floor(2.4) = 2, the third entry; 1.0 gives 4, which the next line
    // pulls back to 3.
    int index = static_cast<int>(std::floor(normalizedTime * static_cast<float>(count)));
    if (index >= count) index = count - 1; // a finished once-state holds its last frame
    if (index < 0) index = 0;
    return frames[static_cast<std::size_t>(index)];
}

const AnimationState* AnimationSet::find(std::string_view stateName) const {
    for (const AnimationState& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

} // namespace hex
