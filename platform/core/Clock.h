#pragma once
// The scene's clocks, kept in integer microseconds so that a frame time that is a whole multiple
// of the physics step gives exactly that many steps in every frame, for any number of frames.
// Microseconds, not finer: a frame time of 0.04 written as a float is 0.03999999910593 s, and
// must still count as two steps of 0.02.
#include <cstdint>

namespace hex {

using Ticks = std::int64_t; // microseconds

// About 73,000 years: times stop here, so that a few of them still add without overflowing.
inline constexpr Ticks kMaxTicks = Ticks{1} << 61;

// Saturates at +-kMaxTicks (a wait of 1e39 s is "forever"); NaN gives 0.
inline Ticks toTicks(double seconds) {
    const double micros = seconds * 1e6 + (seconds >= 0 ? 0.5 : -0.5);
    if (!(micros == micros)) return 0;
    if (micros >= static_cast<double>(kMaxTicks)) return kMaxTicks;
    if (micros <= -static_cast<double>(kMaxTicks)) return -kMaxTicks;
    return static_cast<Ticks>(micros);
}
inline double toSeconds(Ticks ticks) {
    return static_cast<double>(ticks) * 1e-6;
}

struct Clock {
    Ticks real = 0;        // real time since the scene started
    Ticks game = 0;        // scaled time at the current frame
    Ticks physics = 0;     // scaled time at the current physics step
    Ticks frameLength = 0; // scaled length of the current frame
    Ticks step = toTicks(0.02);
    Ticks maxFrame = toTicks(1.0 / 3.0);
    Ticks accumulator = 0;
    float timeScale = 1.0f;
    std::uint64_t frames = 0;       // frames begun
    std::uint64_t physicsSteps = 0; // physics steps simulated
    bool inPhysics = false;         // inside a physics step: game time reads the physics clock
};

} // namespace hex
