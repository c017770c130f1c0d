#pragma once
// The boss's health record, on the boss's object: one float. Whatever hurts the boss (the
// witch's bullets, magic balls on its parts) subtracts from `heal`; the boss's next frame
// removes it once `heal` is at 0 or below. Hits lower it by any float amount, so it seldom
// lands on 0 exactly: a boss left alive below 0 could never be beaten.
#include "platform/core/Behaviour.h"

namespace hex {

class BossHealth : public Behaviour {
public:
    static const ComponentType& type();

    float heal = 0.0f; // scene value

    void Update();
};

} // namespace hex
