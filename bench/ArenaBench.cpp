// A crowded arena in the sandbox level: 300 enemies of every kind at their real work (walking,
// chasing, flying by their agents, shooting, blinking, blowing up) round the witch, and in the
// second case also 500 of her bullets in flight and four more turrets firing at the crowd. A frame
// is one physics step (0.02 s). Enemies that die are spawned again from their pools and retired
// bullets fired again, so the crowd stays as large for the whole run.
//
// Counters: frameMs (the mean frame), box2dMs (Box2D's own step within it), overBox2d
// ((frame - Box2D) / Box2D: the engine's and the game's work against the physics step),
// enemies and bullets (active at the end), allocsPerFrame and objectsMade over the timed loop
// (the goal for both is 0: in steady play everything comes out of pools warm by then).
#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/alloc/AllocationCounter.h"

#include "app/GameSetup.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyKindPools.h"
#include "foundation/ObjPoolNew.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tilemap/Tilemap.h"
#include "player/PlayerHealth.h"
#include "progression/Bullet.h"

namespace hex::bench {
namespace {

constexpr float kFrame = 0.02f; // one physics step per frame
constexpr int kEnemies = 300;
constexpr int kBullets = 500;
constexpr int kArenaLeft = 48; // the arena's columns in the sandbox level
constexpr int kArenaRight = 143;
constexpr glm::vec3 kWitchAt{96.0f, 3.75f, 0.0f}; // on the floor in the middle of the arena
constexpr int kWitchHealth = 1'000'000'000;       // she outlives any run of the benchmark
constexpr int kLongBulletLife = 10;               // bullet_fire_lv: a bullet lives 1 s
constexpr std::array<float, 4> kTurretColumns{56.0f, 66.0f, 86.0f, 100.0f}; // on the floor (y 3)
constexpr int kWarmFrames = 6000; // two minutes of play: the pools, Box2D's contact storage and the
                                  // colliders' contact lists reach the largest crowd they meet
constexpr int kTimedFrames = 500;

const std::filesystem::path kSceneDir = std::filesystem::path(HEXGUN_SOURCE_DIR) / "scene";

// The sandbox scene; with `turrets`, four more working turrets standing on the arena's floor.
std::shared_ptr<const SceneFile> arenaScene(bool turrets) {
    std::ifstream in(kSceneDir / "sandbox.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    if (turrets)
        for (std::size_t i = 0; i < kTurretColumns.size(); ++i)
            scene["objects"].push_back({{"template", "templates/turret.json"},
                                        {"name", "ArenaTurret" + std::to_string(i)},
                                        {"position", {kTurretColumns[i], 3.0f}}});
    SceneLoader loader(gameTypes());
    return loader.loadSceneValue(scene, "sandbox.json (arena)", kSceneDir);
}

// Cells of the arena with no tile in them nor in the cell above: room for any enemy.
std::vector<glm::vec3> freeCells(const Tilemap& map) {
    std::vector<glm::vec3> cells;
    const CellBounds bounds = map.cellBounds();
    for (int y = bounds.min.y; y + 1 < bounds.max.y; ++y)
        for (int x = kArenaLeft; x <= kArenaRight; ++x)
            if (!map.HasTile({x, y}) && !map.HasTile({x, y + 1}))
                cells.push_back(map.GetCellCenterWorld({x, y}));
    return cells;
}

class Arena {
public:
    explicit Arena(bool turretsAndBullets) : bullets_(turretsAndBullets) {
        scene_ = startScene(arenaScene(turretsAndBullets), 1);
        scene_->frame(kFrame);
        // The crowd is the benchmark's own: the sandbox's wave spawner would add to it on its
        // own schedule (its first ring wave falls inside the timed frames).
        scene_->find("WaveSpawner")->SetActive(false);
        GameObject& witch = *scene_->find("Player");
        witch.GetComponent<PlayerHealth>()->health = kWitchHealth;
        witch.GetComponent<Bullet>()->bullet_fire_lv = kLongBulletLife;
        witch.transform().setPosition(kWitchAt);
        cells_ = freeCells(*scene_->find("Level")->GetComponent<Tilemap>());
        std::shuffle(cells_.begin(), cells_.end(), random_);
        for (std::size_t k = 0; k < enemyPools_.size(); ++k)
            enemyPools_[k] = scene_->find(kEnemyKindPools[k].pool)->GetComponent<ObjPoolNew>();
        bulletPool_ = scene_->find("PoolPlayerBullet")->GetComponent<ObjPoolNew>();
        // Kinds in turn, each at its own cell.
        enemies_.resize(kEnemies);
        dead_.reserve(kEnemies);
        for (int i = 0; i < kEnemies; ++i)
            enemies_[static_cast<std::size_t>(i)] = spawnEnemy(i % kEnemyKinds, i);
    }

    Scene& scene() { return *scene_; }

    // One frame, then the crowd made whole again: each dead enemy's slot gets a new one of its
    // kind, and retired bullets are fired again.
    void frame() {
        scene_->frame(kFrame);
        // The dead first: a spawn may hand out an enemy that died this frame in another slot.
        dead_.clear();
        for (std::size_t i = 0; i < enemies_.size(); ++i)
            if (!enemies_[i]->activeSelf()) dead_.push_back(i);
        for (const std::size_t i : dead_)
            enemies_[i] = spawnEnemy(static_cast<int>(i) % kEnemyKinds, next_++);
        if (bullets_)
            for (int n = bulletsInFlight(); n < kBullets; ++n)
                fireBullet();
    }

    int activeEnemies() const {
        int n = 0;
        for (const GameObject* object : scene_->objects())
            n += object->GetComponent<Enemy>() && object->activeInHierarchy();
        return n;
    }
    // The pool's copies are its children; those not idle are in flight.
    int bulletsInFlight() const {
        return static_cast<int>(bulletPool_->transform().children().size() - bulletPool_->thePool.size());
    }

private:
    GameObject* spawnEnemy(int kind, int n) {
        const glm::vec3 at = cells_[static_cast<std::size_t>(n) % cells_.size()];
        return enemyPools_[static_cast<std::size_t>(kind)]->SpawnObject(at,
                                                                        glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    // From a random free cell in a random direction, as a stray shot of a long fight.
    void fireBullet() {
        const glm::vec3 at =
            cells_[std::uniform_int_distribution<std::size_t>(0, cells_.size() - 1)(random_)];
        const float turn = std::uniform_real_distribution<float>(0.0f, 6.2831853f)(random_);
        bulletPool_->SpawnObject(at, glm::angleAxis(turn, glm::vec3(0.0f, 0.0f, 1.0f)));
    }

    bool bullets_;
    std::unique_ptr<Scene> scene_;
    std::vector<glm::vec3> cells_;
    std::array<ObjPoolNew*, kEnemyKinds> enemyPools_{};
    ObjPoolNew* bulletPool_ = nullptr;
    std::vector<GameObject*> enemies_;
    std::vector<std::size_t> dead_; // slots whose enemy died in the last frame
    int next_ = kEnemies;           // cells for the enemies spawned again, in the shuffled order
    std::mt19937 random_{7};
};

void BM_ArenaFrame(benchmark::State& state) {
    Arena arena(state.range(0) != 0);
    for (int i = 0; i < kWarmFrames; ++i)
        arena.frame();

    const PhysicsWorld& world = Physics2D::of(arena.scene()).world();
    const std::size_t objects = arena.scene().objects().size();
    const double box2dBefore = world.box2dStepMillis();
    const long allocationsBefore = heapAllocations();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        arena.frame();
    const double elapsedMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const long allocations = heapAllocations() - allocationsBefore;
    const double frames = static_cast<double>(state.iterations());
    const double frameMs = elapsedMs / frames;
    const double box2dMs = (world.box2dStepMillis() - box2dBefore) / frames;

    state.counters["frameMs"] = frameMs;
    state.counters["box2dMs"] = box2dMs;
    state.counters["overBox2d"] = (frameMs - box2dMs) / box2dMs;
    state.counters["enemies"] = arena.activeEnemies();
    state.counters["bullets"] = arena.bulletsInFlight();
    state.counters["allocsPerFrame"] = static_cast<double>(allocations) / frames;
    state.counters["objectsMade"] = static_cast<double>(arena.scene().objects().size() - objects);
}
BENCHMARK(BM_ArenaFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("bulletsAndTurrets")
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace hex::bench

BENCHMARK_MAIN();
