#pragma once
// A hit-stop when its object comes into play: the picture holds still for `seconds` of real time
// (FrameHold) while the rules run on. Put on a kill's or a stomp's effect object, each kill and
// stomp lands with a beat of stillness; "Stop" does the same from code or a scenario. A scene
// without a FrameHold (no window) ignores it.
#include "platform/core/Component.h"

namespace hex {

class HitStop : public Component {
public:
    static const ComponentType& type();

    // Scene fields.
    float seconds = 0.0f; // real time, above 0

    void Stop();

    // A `seconds` of 0 or less is a scene error at load.
    void Awake();
    void OnEnable() { Stop(); }
};

} // namespace hex
