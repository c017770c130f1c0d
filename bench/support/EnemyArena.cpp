#include "bench/support/EnemyArena.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "enemies/Enemy.h"
#include "foundation/ObjPoolNew.h"
#include "platform/tilemap/Tilemap.h"
#include "player/PlayerHealth.h"
#include "progression/Bullet.h"

namespace hex::bench {
namespace {

constexpr int kEnemies = 300;
constexpr int kBullets = 500;
constexpr int kArenaLeft = 48; // the arena's columns in the sandbox level
constexpr int kArenaRight = 143;
constexpr glm::vec3 kWitchAt{96.0f, 3.75f, 0.0f}; // on the floor in the middle of the arena
constexpr int kWitchHealth = 1'000'000'000;       // she outlives any run of the benchmark
constexpr int kLongBulletLife = 10;               // bullet_fire_lv: a bullet lives 1 s
constexpr std::array<float, 4> kTurretColumns{56.0f, 66.0f, 86.0f, 100.0f}; // on the floor (y 3)

// The crowd is ten times the sandbox's own and its hit stops chain, holding the clock that puts
// effects away: the pools of its shots and effects start at the sizes its fights reach (measured),
// so that steady frames never wait on a copy being made.
constexpr std::array<std::pair<const char*, int>, 7> kCrowdPools{{{"Enemy03BulletPool", 96},
                                                                  {"Enemy04BulletPool", 96},
                                                                  {"Enemy08bulletPool", 96},
                                                                  {"PoolSFX", 2048},
                                                                  {"PoolBulletVFX", 64},
                                                                  {"PoolEnemyDead", 1536},
                                                                  {"PoolDamageNumber", 64}}};

// Each kind's share of the crowd, and room for those dying (they go back a moment after death).
constexpr int kCopiesPerKind = kEnemies / kEnemyKinds * 3 / 2;

// The sandbox scene, its pools sized for the crowd; with `turrets`, four more working turrets
// standing on the arena's floor.
std::shared_ptr<const SceneFile> arenaScene(bool turrets, const std::filesystem::path& sceneDir) {
    std::ifstream in(sceneDir / "sandbox.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    for (nlohmann::json& object : scene["objects"]) {
        const std::string name = object.value("name", "");
        for (const auto& [pool, amount] : kCrowdPools)
            if (name == pool) object["components"][0]["startAmount"] = amount;
        for (const auto& kind : kEnemyKindPools)
            if (name == kind.pool) object["components"][0]["startAmount"] = kCopiesPerKind;
    }
    if (turrets)
        for (std::size_t i = 0; i < kTurretColumns.size(); ++i)
            scene["objects"].push_back({{"template", "templates/turret.json"},
                                        {"name", "ArenaTurret" + std::to_string(i)},
                                        {"position", {kTurretColumns[i], 3.0f}}});
    SceneLoader loader(gameTypes());
    return loader.loadSceneValue(scene, "sandbox.json (arena)", sceneDir);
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

} // namespace

EnemyArena::EnemyArena(bool turretsAndBullets, const std::filesystem::path& sceneDir)
    : bullets_(turretsAndBullets), next_(kEnemies) {
    scene_ = startScene(arenaScene(turretsAndBullets, sceneDir), 1);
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

EnemyArena::~EnemyArena() = default;

void EnemyArena::frame() {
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

int EnemyArena::activeEnemies() const {
    int n = 0;
    for (const GameObject* object : scene_->objects())
        n += object->GetComponent<Enemy>() && object->activeInHierarchy();
    return n;
}

int EnemyArena::bulletsInFlight() const {
    return static_cast<int>(bulletPool_->transform().children().size() - bulletPool_->thePool.size());
}

GameObject* EnemyArena::spawnEnemy(int kind, int n) {
    const glm::vec3 at = cells_[static_cast<std::size_t>(n) % cells_.size()];
    return enemyPools_[static_cast<std::size_t>(kind)]->SpawnObject(at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}
// From a random free cell in a random direction, as a stray shot of a long fight.

void EnemyArena::fireBullet() {
    const glm::vec3 at = cells_[std::uniform_int_distribution<std::size_t>(0, cells_.size() - 1)(random_)];
    const float turn = std::uniform_real_distribution<float>(0.0f, 6.2831853f)(random_);
    bulletPool_->SpawnObject(at, glm::angleAxis(turn, glm::vec3(0.0f, 0.0f, 1.0f)));
}

} // namespace hex::bench
