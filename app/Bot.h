#pragma once
// Input for unattended runs: `idle` touches nothing; `random` mashes keys and sticks;
// `play` runs toward the nearest object tagged "Enemy", aims and fires at it, and jumps now and
// then. A bot draws from its own generator (seeded from the run's seed), so it never shifts the
// game's random sequence, and a seed replays a run exactly.
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

namespace hex {

class Scene;

enum class BotKind { Idle, Random, Play };
std::optional<BotKind> botFromName(std::string_view name);

class Bot {
public:
    Bot(BotKind kind, std::uint32_t seed) : kind_(kind), rng_(seed ^ 0x9e3779b9u) {}
    // Feeds the scene's input for the coming frame.
    void drive(Scene& scene);

private:
    void mash(Scene& scene);
    void play(Scene& scene);

    BotKind kind_;
    std::mt19937 rng_;
    std::uint64_t frame_ = 0;
};

} // namespace hex
