#include "projectiles/ProjectileTypes.h"

#include "platform/serial/TypeRegistry.h"
#include "projectiles/Mtk1.h"
#include "projectiles/MtkTrigger.h"
#include "projectiles/PlayerBullet.h"

namespace hex {

void registerProjectileTypes(TypeRegistry& registry) {
    registry.add(PlayerBullet::type());
    registry.add(Mtk1::type());
    registry.add(MtkTrigger::type());
}

} // namespace hex
