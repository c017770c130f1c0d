#pragma once
// What an unattended run did, for the headless summary line: enemies killed, hits the witch
// took, money she earned. Read off the scene after each frame from state the game already
// keeps, so the game itself counts nothing for it: an enemy that left play with its health at
// or below 0 died; each new time of the witch's last accepted hit is one hit; money earned is
// the sum of the stat sheet's rises (spending and restarts do not take it back).
#include <cstdint>
#include <vector>

#include "platform/core/Handle.h"

namespace hex {

class Scene;

struct RunTally {
    std::int64_t kills = 0;
    std::int64_t hitsTaken = 0;
    std::int64_t moneyEarned = 0;

    // After every frame.
    void observe(Scene& scene);

private:
    struct Watched {
        ObjectRef object;
        bool wasActive = false;
    };
    void rescan(Scene& scene);

    std::vector<Watched> enemies_;
    std::size_t seenObjects_ = 0;
    std::uint64_t seenReloads_ = 0;
    bool havePlayer_ = false;
    float lastHitTime_ = 0.0f;
    int lastMoney_ = 0;
};

} // namespace hex
