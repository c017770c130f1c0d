#include "bosses/BossTypes.h"

#include "platform/serial/TypeRegistry.h"

namespace hex {

void registerBossTypes(TypeRegistry& registry) {
    (void)registry;
}

} // namespace hex
