/*
 * Adds the type descriptions of the hit feedback, damage number and muzzle flash behaviours to the
 * given registry.
 */
#include "effects/EffectTypes.h"

#include "effects/DamageNumber.h"
#include "effects/HitFeedback.h"
#include "effects/MuzzleFlash.h"
#include "platform/serial/TypeRegistry.h"

namespace hex {

void registerEffectTypes(TypeRegistry& registry) {
    registry.add(HitFeedback::type());
    registry.add(DamageNumber::type());
    registry.add(MuzzleFlash::type());
}

} // namespace hex
