/*
 * Adds the enemy components to the type registry, then the load-time rules that tie them to their
 * pools.
 */
#include "enemies/EnemyTypes.h"

#include "enemies/Enemy.h"
#include "enemies/EnemyBirth.h"
#include "enemies/EnemyHit.h"
#include "enemies/EnemyPoint.h"
#include "enemies/EnemySceneRules.h"
#include "enemies/SpiderAiPower.h"
#include "platform/serial/TypeRegistry.h"

namespace hex {

void registerEnemyTypes(TypeRegistry& registry) {
    registry.add(Enemy::type());
    registry.add(EnemyBirth::type());
    registry.add(EnemyPoint::type());
    registry.add(EnemyHit::type());
    registry.add(SpiderAiPower::type());
    // One of these rules is keyed to ObjPoolNew, which registerFoundationTypes adds.
    addEnemySceneRules(registry);
}

} // namespace hex
