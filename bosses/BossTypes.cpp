#include "bosses/BossTypes.h"

#include "bosses/BossHealth.h"
#include "platform/serial/TypeRegistry.h"

namespace hex {

void registerBossTypes(TypeRegistry& registry) {
    registry.add(BossHealth::type());
}

} // namespace hex
