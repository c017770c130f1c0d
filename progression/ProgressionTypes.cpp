/*
 * Adds the four progression behaviours to the registry, then their load-time rules, so that each
 * rule follows the type it checks.
 */
#include "progression/ProgressionTypes.h"

#include "platform/serial/TypeRegistry.h"
#include "progression/BoxCreator.h"
#include "progression/BuffObj.h"
#include "progression/Bullet.h"
#include "progression/ObjBox.h"
#include "progression/ProgressionSceneRules.h"

namespace hex {

void registerProgressionTypes(TypeRegistry& registry) {
    registry.add(Bullet::type());
    registry.add(BuffObj::type());
    registry.add(ObjBox::type());
    registry.add(BoxCreator::type());
    addProgressionSceneRules(registry);
}

} // namespace hex
