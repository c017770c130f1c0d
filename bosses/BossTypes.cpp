/*
 * Adds each boss behaviour's type description, built once on first use, to the registry passed in.
 */
#include "bosses/BossTypes.h"

#include "bosses/Boss01.h"
#include "bosses/BossHealth.h"
#include "bosses/Bossjoint.h"
#include "platform/serial/TypeRegistry.h"

namespace hex {

void registerBossTypes(TypeRegistry& registry) {
    registry.add(BossHealth::type());
    registry.add(Boss01::type());
    registry.add(Bossjoint::type());
}

} // namespace hex
