#pragma once
// Input for unattended runs: `idle` touches nothing; `random` mashes keys and sticks;
// `play` plays like a player (BotPlan: it sees what a player sees, BotSenses) and acts only
// through the keys, the sticks and the on-screen buttons, as a player does. A bot draws from its own
// generator (seeded from the run's seed), so it never shifts the game's random sequence, and a seed replays a
// run exactly.
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

#include "app/BotPlan.h"

namespace hex {

class Scene;

enum class BotKind { Idle, Random, Play };
std::optional<BotKind> botFromName(std::string_view name);

class Bot {
public:
    Bot(BotKind kind, std::uint32_t seed, float frameTime)
        : kind_(kind), rng_(seed ^ 0x9e3779b9u), plan_(frameTime) {}
    // Feeds the scene's input for the coming frame.
    void drive(Scene& scene);

private:
    void mash(Scene& scene);
    void play(Scene& scene);

    BotKind kind_;
    std::mt19937 rng_;
    std::uint64_t frame_ = 0;
    BotPlan plan_;
    bool spaceHeld_ = false, wHeld_ = false;
};

} // namespace hex
