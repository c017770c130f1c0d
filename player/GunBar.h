#pragma once
// The magazine bar: a Slider on the same object that shows, every frame, the shots left in the
// gun. The slider's range is the scene's (0 to the magazine size reads as a full bar).
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace hex {

class Gun;

class GunBar : public Behaviour {
public:
    static const ComponentType& type();

    // Scene field.
    Ref<Gun> gun;

    void Awake();
    void Update();
};

} // namespace hex
