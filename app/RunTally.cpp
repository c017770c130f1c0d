#include "app/RunTally.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "bosses/BossHealth.h"
#include "enemies/Enemy.h"
#include "platform/core/Scene.h"
#include "player/PlayerHealth.h"
#include "progression/Bullet.h"
#include "runflow/Challenge.h"
#include "runflow/TimeLevelCtrl.h"

namespace hex {
namespace {

// Moving sideways less than this is standing still.
constexpr float kStillDistance = 1.0f;

} // namespace

void RunTally::rescan(Scene& scene) {
    // Pools only ever add objects, so a new count (or a reload) is the only time to look again.
    std::unordered_map<const GameObject*, bool> known;
    for (const Watched& w : enemies_)
        if (const GameObject* object = w.object.get()) known[object] = w.wasActive;
    std::unordered_map<const Challenge*, bool> running;
    for (const Zone& z : zones_)
        if (const Challenge* zone = z.zone.get()) running[zone] = z.wasRunning;
    std::vector<Watched> fresh;
    zones_.clear();
    bosses_.clear();
    for (GameObject* object : scene.objects()) {
        if (auto* zone = object->GetComponent<Challenge>()) {
            const auto it = running.find(zone);
            zones_.push_back({Ref<Challenge>(zone), it != running.end() && it->second});
        }
        if (auto* boss = object->GetComponent<BossHealth>()) bosses_.emplace_back(boss);
        if (!object->GetComponent<Enemy>()) continue;
        const auto it = known.find(object);
        fresh.push_back({ObjectRef(object), it != known.end() ? it->second : object->activeInHierarchy()});
    }
    enemies_ = std::move(fresh);
    seenObjects_ = scene.objects().size();
}

void RunTally::watchStillness(glm::vec2 at, float elapsed) {
    // Sideways only: jumping on the spot against a wall is standing still.
    if (std::abs(at.x - stillAt_.x) > kStillDistance) {
        stillAt_ = at;
        stillSince_ = elapsed;
        stuckHere_ = false;
    } else if (!stuckHere_ && elapsed - stillSince_ >= kStuckSeconds) {
        stuckHere_ = true;
        stuckX.push_back(at.x);
    }
}

void RunTally::observe(Scene& scene, float elapsed) {
    played = elapsed;
    if (scene.reloadCount() != seenReloads_) {
        seenReloads_ = scene.reloadCount();
        if (!wonThisRun_) { // after a win, the win panel's button starts a new run: no death
            deathTimes.push_back(elapsed);
            deathX.push_back(lastAt_.x);
        }
        wonThisRun_ = false;
        enemies_.clear();
        zones_.clear();
        bosses_.clear();
        seenObjects_ = 0; // a reloaded scene may hold as many objects as the last one
        havePlayer_ = false;
    }
    // Before looking again: the boss's health removes it in the very frame it reaches 0, so a
    // watched boss that is gone (without a restart) was killed, its 0 never seen.
    for (const Ref<BossHealth>& boss : bosses_)
        if (!boss || boss->heal <= 0.0f) bossFell = true;
    if (scene.objects().size() != seenObjects_) rescan(scene);
    for (Watched& w : enemies_) {
        GameObject* object = w.object.get();
        if (!object) continue;
        const bool active = object->activeInHierarchy();
        if (w.wasActive && !active && object->GetComponent<Enemy>()->heal <= 0.0f) ++kills;
        w.wasActive = active;
    }
    for (Zone& z : zones_) {
        const Challenge* zone = z.zone.get();
        if (!zone) continue;
        if (z.wasRunning && !zone->running()) {
            ++challengesWon;
            if (zone->kind == 1 && !wonThisRun_) {
                wonThisRun_ = true;
                ++wins;
                if (!won) wonAt = elapsed;
                won = true;
            }
        }
        z.wasRunning = zone->running();
    }
    if (GameObject* clock = scene.find("TimeLevel"))
        if (const auto* level = clock->GetComponent<TimeLevelCtrl>())
            difficultyReached = std::max(difficultyReached, level->timeLevel);

    GameObject* player = scene.find("Player");
    const PlayerHealth* health = player ? player->GetComponent<PlayerHealth>() : nullptr;
    const Bullet* sheet = player ? player->GetComponent<Bullet>() : nullptr;
    if (!health || !sheet) return;
    const glm::vec3 p = player->transform().position();
    lastAt_ = {p.x, p.y};
    level = sheet->playerLevel;
    levelReached = std::max(levelReached, level);
    if (!havePlayer_) {
        havePlayer_ = true;
        lastHitTime_ = health->t;
        lastMoney_ = sheet->money;
        stillAt_ = lastAt_;
        stillSince_ = elapsed;
        stuckHere_ = false;
        return;
    }
    watchStillness(lastAt_, elapsed);
    if (health->t != lastHitTime_) ++hitsTaken;
    lastHitTime_ = health->t;
    if (sheet->money > lastMoney_) moneyEarned += sheet->money - lastMoney_;
    lastMoney_ = sheet->money;
}

} // namespace hex
