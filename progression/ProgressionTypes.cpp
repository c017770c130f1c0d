#include "progression/ProgressionTypes.h"

#include "platform/serial/TypeRegistry.h"
#include "progression/Bullet.h"

namespace hex {

void registerProgressionTypes(TypeRegistry& registry) {
    registry.add(Bullet::type());
}

} // namespace hex
