#include "enemies/EnemySceneRules.h"

#include <string>

#include "enemies/Enemy.h"
#include "enemies/EnemyKindPools.h"
#include "foundation/ObjPoolNew.h"
#include "platform/serial/SceneLoader.h"
#include "platform/serial/SceneRules.h"
#include "platform/serial/TypeRegistry.h"

namespace hex {
namespace {

// The kind pool an enemy returns to, or nullptr for a kind outside 0 to 11, whose own `pool`
// decides. An enemy of a kind finds its kind's pool by name before its first frame, whatever
// its template's `pool` says.
const EnemyKindPools* homeByKind(const SceneComponentView& enemy) {
    return poolsOfKind(enemy.value("kind").get<int>());
}

void checkEnemy(const SceneComponentView& enemy) {
    const int kind = enemy.value("kind").get<int>();
    if (poolsOfKind(kind) || !enemy.value("pool").is_null()) return;
    enemy.fail("kind", std::to_string(kind) +
                           " is not a kind 0 to 11, so no pool is known for it to return to "
                           "at death; set the enemy's \"pool\"");
}

void checkPool(const SceneComponentView& pool) {
    for (const ObjectSpec* root : pool.templateRoots("objectToPool")) {
        const auto enemy = SceneComponentView::on(*root, Enemy::type());
        if (!enemy) continue;
        const EnemyKindPools* home = homeByKind(*enemy);
        if (!home || pool.object().name == home->pool) continue;
        pool.fail("objectToPool", "its template " + root->file + " is an Enemy of kind " +
                                      std::to_string(enemy->value("kind").get<int>()) +
                                      ", which returns at death to the pool named \"" + home->pool +
                                      "\", not to this \"" + pool.object().name + "\"; name this object \"" +
                                      home->pool + "\"");
    }
}

} // namespace

void addEnemySceneRules(TypeRegistry& registry) {
    registry.addRule(Enemy::type(), checkEnemy);
    registry.addRule(ObjPoolNew::type(), checkPool);
}

} // namespace hex
