#pragma once
// Jolts the view when its object comes into play: every active camera shakes by `strength`
// world units (before the camera's own shakeScale, the player's setting) dying away over
// `seconds` (Camera::Shake). Put on a blast's effect object, it shakes the screen each time the
// blast shows; "Shake" does the same from code or a scenario.
#include "platform/core/Component.h"

namespace hex {

class CameraShaker : public Component {
public:
    static const ComponentType& type();

    // Scene fields.
    float strength = 0.0f;
    float seconds = 0.0f;

    void Shake();

    // A negative strength or seconds of 0 or less is a scene error at load.
    void Awake();
    void OnEnable() { Shake(); }
};

} // namespace hex
