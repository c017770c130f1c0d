#pragma once
// A crowded arena in the sandbox level: 300 enemies of every kind at their real work (walking,
// chasing, flying by their agents, shooting, blinking, blowing up) round the witch, and with
// `turretsAndBullets` also 500 of her bullets in flight and four more turrets firing at the crowd.
// A frame is one physics step (kFrame). Enemies that die are spawned again from their pools and
// retired bullets fired again, so the crowd stays as large for the whole run. The witch cannot
// die, and the sandbox's wave spawner is off: the crowd is the arena's own.
#include <array>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include <glm/vec3.hpp>

#include "enemies/EnemyKindPools.h"

namespace hex {
class GameObject;
class ObjPoolNew;
class Scene;
} // namespace hex

namespace hex::bench {

class EnemyArena {
public:
    static constexpr float kFrame = 0.02f; // one physics step per frame

    // `sceneDir`: the game's scene folder (sandbox.json and its templates).
    EnemyArena(bool turretsAndBullets, const std::filesystem::path& sceneDir);
    ~EnemyArena();

    Scene& scene() { return *scene_; }
    // One frame, then the crowd made whole again: each dead enemy's slot gets a new one of its
    // kind, and retired bullets are fired again.
    void frame();
    int activeEnemies() const;
    // The pool's copies are its children; those not idle are in flight.
    int bulletsInFlight() const;

private:
    GameObject* spawnEnemy(int kind, int n);
    // From a random free cell in a random direction, as a stray shot of a long fight.
    void fireBullet();

    bool bullets_;
    std::unique_ptr<Scene> scene_;
    std::vector<glm::vec3> cells_;
    std::array<ObjPoolNew*, kEnemyKinds> enemyPools_{};
    ObjPoolNew* bulletPool_ = nullptr;
    std::vector<GameObject*> enemies_;
    std::vector<std::size_t> dead_; // slots whose enemy died in the last frame
    int next_ = 0;                  // cells for the enemies spawned again, in the shuffled order
    std::mt19937 random_{7};
};

} // namespace hex::bench
