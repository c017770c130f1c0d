#pragma once
// A widget that drifts sideways at a steady speed: every frame its object moves by
// `speed` × frame time along world x (game time, so it stands still at time scale 0).
#include "platform/core/Behaviour.h"

namespace hex {

class UIMove : public Behaviour {
public:
    static const ComponentType& type();

    float speed = 0.0f; // distance per second

    void Update();
};

} // namespace hex
