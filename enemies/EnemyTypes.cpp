#include "enemies/EnemyTypes.h"

#include "enemies/Enemy.h"
#include "platform/serial/TypeRegistry.h"

namespace hex {

void registerEnemyTypes(TypeRegistry& registry) {
    registry.add(Enemy::type());
}

} // namespace hex
