#pragma once
// The boss's health record, on the boss's own object: one float, `heal`, set in the scene and
// lowered only by the witch's bullets (through the object their `boss` field holds). The frame
// after it reaches 0 or less the boss's object is destroyed; every handle to it then reports
// null, so bullets that still hold it skip their boss hits.
//
// Hits lower `heal` by arbitrary float amounts, so it passes below 0 far more often than it
// lands on 0 exactly: both remove the boss. While the object is inactive (before its challenge
// wakes it) the check does not run.
#include "platform/core/Behaviour.h"

namespace hex {

class BossHealth : public Behaviour {
public:
    static const ComponentType& type();

    float heal = 0.0f; // scene value; the constructor sets nothing else

    void Update();
};

} // namespace hex
