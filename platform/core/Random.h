#pragma once
// The one random source of a scene. Seeded once; a seed and an input script replay a run
// exactly, on any standard library (the distributions are written here, not taken from <random>).
#include <cstdint>
#include <glm/vec2.hpp>
#include <random>

namespace hex {

class Random {
public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
    void seed(std::uint32_t seed) { engine_.seed(seed); }
    // The generator's whole state, for hashing a run's state (two equal engines draw alike).
    const std::mt19937& engine() const { return engine_; }

    // Integer in [a, b): b is excluded; returns a when b <= a.
    int range(int a, int b);
    // Float in [a, b]: both ends included.
    float range(float a, float b);
    // Float in [0, 1].
    float value();
    // Uniform point inside the unit disc.
    glm::vec2 insideUnitCircle();

private:
    std::mt19937 engine_;
};

} // namespace hex
