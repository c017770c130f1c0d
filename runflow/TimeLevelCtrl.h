#pragma once
// The run's difficulty clock, on the scene object named "TimeLevel": the level rises by one
// every `cd` seconds of game time, at most one level a frame, the surplus carried over. Enemies
// read `timeLevel` when they are activated and scale their health by it. Counts frame time, so
// it stands still at time scale 0.
#include "platform/core/Behaviour.h"

namespace hex {

class TimeLevelCtrl : public Behaviour {
public:
    static const ComponentType& type();

    int timeLevel = 0;   // the difficulty level; 0 before the first frame
    float Levels = 0.0f; // seconds gathered toward the next level
    float cd = 0.0f;     // seconds per level, above 0 (checked at load)

    void Start();
    void Update();
};

} // namespace hex
