/*
 * Hands each projectile behaviour's type description to the registry in one call, so that the
 * loader can create these components by name; a type left out of the list is not registered here.
 */
#include "projectiles/ProjectileTypes.h"

#include "platform/serial/TypeRegistry.h"
#include "projectiles/Enemy08Bullet.h"
#include "projectiles/MagicBall.h"
#include "projectiles/Mtk1.h"
#include "projectiles/MtkTrigger.h"
#include "projectiles/Pao.h"
#include "projectiles/PaoBullet.h"
#include "projectiles/PlayerBullet.h"

namespace hex {

void registerProjectileTypes(TypeRegistry& registry) {
    registry.add(PlayerBullet::type());
    registry.add(Pao::type());
    registry.add(PaoBullet::type());
    registry.add(MagicBall::type());
    registry.add(Enemy08Bullet::type());
    registry.add(Mtk1::type());
    registry.add(MtkTrigger::type());
}

} // namespace hex
