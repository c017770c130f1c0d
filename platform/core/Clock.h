#pragma once
// The scene's clocks, kept in integer nanoseconds so that a frame time that is a whole multiple
// of the physics step gives exactly that many steps in every frame, for any number of frames.
#include <cstdint>

namespace hex {

using Nanos = std::int64_t;

inline Nanos toNanos(double seconds) {
    return static_cast<Nanos>(seconds * 1e9 + (seconds >= 0 ? 0.5 : -0.5));
}
inline double toSeconds(Nanos ns) { return static_cast<double>(ns) * 1e-9; }

struct Clock {
    Nanos real = 0;        // real time since the scene started
    Nanos game = 0;        // scaled time at the current frame
    Nanos physics = 0;     // scaled time at the current physics step
    Nanos frameLength = 0; // scaled length of the current frame
    Nanos step = toNanos(0.02);
    Nanos maxFrame = toNanos(1.0 / 3.0);
    Nanos accumulator = 0;
    float timeScale = 1.0f;
    std::uint64_t frames = 0;       // frames begun
    std::uint64_t physicsSteps = 0; // physics steps simulated
    bool inPhysics = false;         // inside a physics step: game time reads the physics clock
};

} // namespace hex
