#include "projectiles/ProjectileTypes.h"

#include "platform/serial/TypeRegistry.h"
#include "projectiles/PlayerBullet.h"

namespace hex {

void registerProjectileTypes(TypeRegistry& registry) {
    registry.add(PlayerBullet::type());
}

} // namespace hex
