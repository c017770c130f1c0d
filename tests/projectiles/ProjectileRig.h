#pragma once
// What the projectile and turret tests add to the witch's rig (tests/player/WitchRig.h): the
// layers shells, balls, enemy bullets and turret areas live on, and pools of
// small templates written into the rig's folder.
#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/ObjPoolNew.h"
#include "tests/player/WitchRig.h"

namespace hex::test {

// Layer numbers in a rig given the projectile layers; the rig's own run 0 to 5 ("Enemy" = 4).
inline constexpr int kEnemyLayer = 4;
inline constexpr int kFlyerLayer = 9; // a second enemy layer for the turret's two searches

inline void addProjectileLayers(WitchRig& rig) {
    rig.moreLayers = {"PlayerBullet", "EnemyAttack", "Zone", "Flyer"};
    rig.moreIgnore =
        json::array({json::array({"Player", "PlayerBullet"}), json::array({"Player", "Flyer"}),
                     json::array({"EnemyAttack", "Enemy"}), json::array({"EnemyAttack", "Floor"}),
                     json::array({"EnemyAttack", "PlayerBullet"}), json::array({"Zone", "PlayerBullet"}),
                     json::array({"Zone", "EnemyAttack"})});
}

inline json poolObject(const std::string& name, const std::string& file, int copies) {
    return {{"name", name},
            {"components", {{{"type", "ObjPoolNew"}, {"objectToPool", file}, {"startAmount", copies}}}}};
}

// A pool's copies that are out of it (active) right now.
inline std::vector<GameObject*> outOf(WitchRig& rig, const std::string& poolPath) {
    std::vector<GameObject*> out;
    for (Transform* child : rig.object(poolPath).transform().children())
        if (child->gameObject().activeSelf()) out.push_back(&child->gameObject());
    return out;
}

// The object waits in the pool's queue.
inline bool queuedIn(WitchRig& rig, const std::string& poolPath, const GameObject& object) {
    const auto& queue = rig.object(poolPath).GetComponent<ObjPoolNew>()->thePool;
    return std::any_of(queue.begin(), queue.end(), [&](const ObjectRef& r) { return r.get() == &object; });
}

inline GameObject& spawnFrom(WitchRig& rig, const std::string& poolPath, glm::vec2 at, float degrees = 0.0f) {
    return *rig.object(poolPath).GetComponent<ObjPoolNew>()->SpawnObject(glm::vec3(at, 0.0f),
                                                                         eulerDegrees(0.0f, 0.0f, degrees));
}

} // namespace hex::test
