#pragma once
// The flash at a muzzle for a moment after each shot. It sits on the fire point (the witch's
// GunPoint, a turret's Muzzle); `pic` is a child whose sprite is drawn pointing along the fire
// point's right axis, the way shots leave. Flash() shows `pic` for `seconds` of game time (a shot
// before that ends starts the time again) and restarts its Animator's state, if it has one.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace hex {

class MuzzleFlash : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    ObjectRef pic;
    float seconds = 0.0f; // above 0

    void Flash();

    // No `pic`, or a `seconds` of 0 or less, is a scene error.
    void Awake();
    void OnEnable();

private:
    Routine Yanchi();
};

} // namespace hex
