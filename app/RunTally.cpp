#include "app/RunTally.h"

#include <unordered_map>

#include "enemies/Enemy.h"
#include "platform/core/Scene.h"
#include "player/PlayerHealth.h"
#include "progression/Bullet.h"

namespace hex {

void RunTally::rescan(Scene& scene) {
    // Pools only ever add objects, so a new count (or a reload) is the only time to look again.
    std::unordered_map<const GameObject*, bool> known;
    for (const Watched& w : enemies_)
        if (const GameObject* object = w.object.get()) known[object] = w.wasActive;
    std::vector<Watched> fresh;
    for (GameObject* object : scene.objects()) {
        if (!object->GetComponent<Enemy>()) continue;
        const auto it = known.find(object);
        fresh.push_back({ObjectRef(object), it != known.end() ? it->second : object->activeInHierarchy()});
    }
    enemies_ = std::move(fresh);
    seenObjects_ = scene.objects().size();
}

void RunTally::observe(Scene& scene) {
    if (scene.reloadCount() != seenReloads_) {
        seenReloads_ = scene.reloadCount();
        enemies_.clear();
        havePlayer_ = false;
    }
    if (scene.objects().size() != seenObjects_) rescan(scene);
    for (Watched& w : enemies_) {
        GameObject* object = w.object.get();
        if (!object) continue;
        const bool active = object->activeInHierarchy();
        if (w.wasActive && !active && object->GetComponent<Enemy>()->heal <= 0.0f) ++kills;
        w.wasActive = active;
    }

    GameObject* player = scene.find("Player");
    const PlayerHealth* health = player ? player->GetComponent<PlayerHealth>() : nullptr;
    const Bullet* sheet = player ? player->GetComponent<Bullet>() : nullptr;
    if (!health || !sheet) return;
    if (!havePlayer_) {
        havePlayer_ = true;
        lastHitTime_ = health->t;
        lastMoney_ = sheet->money;
        return;
    }
    if (health->t != lastHitTime_) ++hitsTaken;
    lastHitTime_ = health->t;
    if (sheet->money > lastMoney_) moneyEarned += sheet->money - lastMoney_;
    lastMoney_ = sheet->money;
}

} // namespace hex
