#pragma once
// What an unattended run did, for the headless summary line: enemies killed, hits the witch
// took, money she earned, the highest level she and the difficulty clock reached, her deaths
// (when and where), the challenges won, whether the boss challenge was won and whether the boss
// fell, and where she stood still for 30 s. Read off the scene after each frame from state the
// game already keeps, so the game itself counts nothing for it: an enemy that left play with its
// health at or below 0 died; each new time of the witch's last accepted hit is one hit; money
// earned is the sum of the stat sheet's rises (spending and restarts do not take it back); a
// restart of the scene is a death unless the boss challenge was won since the last one (the win
// panel's button starts the new run); a challenge that stops running without a restart was won;
// a boss whose health reached 0, or that left the scene without a restart, fell.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Handle.h"

namespace hex {

class BossHealth;
class Challenge;
class Scene;

struct RunTally {
    // Standing still (moving less than a unit) this long counts as stuck.
    static constexpr float kStuckSeconds = 30.0f;

    std::int64_t kills = 0;
    std::int64_t hitsTaken = 0;
    std::int64_t moneyEarned = 0;
    int levelReached = 0;          // the witch's level on her stat sheet
    int level = 0;                 // her level the last frame she was seen
    int difficultyReached = 0;     // the difficulty clock's level
    std::vector<float> deathTimes; // seconds since the start of the run
    std::vector<float> deathX;     // where she stood the frame before
    std::int64_t challengesWon = 0;
    bool won = false;          // the boss challenge was outlasted
    float wonAt = 0.0f;        // when (the first time), seconds since the start of the run
    std::int64_t wins = 0;     // boss challenges outlasted, one a run (a run played on after a win)
    bool bossFell = false;     // the boss's health reached 0
    std::vector<float> stuckX; // each place she stood still for kStuckSeconds
    float played = 0.0f;       // seconds of the run observed so far

    // Time to the first death, or the whole run without one.
    float runLength() const { return deathTimes.empty() ? played : deathTimes.front(); }

    // After every frame; `elapsed` is the run's seconds so far, restarts included.
    void observe(Scene& scene, float elapsed);

private:
    struct Watched {
        ObjectRef object;
        bool wasActive = false;
    };
    struct Zone {
        Ref<Challenge> zone;
        bool wasRunning = false;
    };
    void rescan(Scene& scene);
    void watchStillness(glm::vec2 at, float elapsed);

    std::vector<Watched> enemies_;
    std::vector<Zone> zones_;
    std::vector<Ref<BossHealth>> bosses_;
    std::size_t seenObjects_ = 0;
    std::uint64_t seenReloads_ = 0;
    bool havePlayer_ = false;
    bool wonThisRun_ = false; // the boss challenge was won since the last restart
    float lastHitTime_ = 0.0f;
    int lastMoney_ = 0;
    glm::vec2 lastAt_{0.0f};
    glm::vec2 stillAt_{0.0f};
    float stillSince_ = 0.0f;
    bool stuckHere_ = false;
};

} // namespace hex
