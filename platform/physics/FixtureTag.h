#pragma once
// What a Box2D fixture carries in its user data: its collider's id in the low bits and, above
// them, the collider's flags that Box2D's callbacks need to see without a lookup (PreSolve runs
// for every touching solid contact of every step). Where a pointer has 64 bits the flag sits
// above a whole 32-bit id; a 32-bit target (the browser build's wasm32) keeps it in the id's top
// bit, so there ids stay below 2^31 (PhysicsWorld refuses larger ones).
#include <cstdint>

#include <box2d/box2d.h>

#include "platform/physics/PhysicsTypes.h"

namespace hex {

inline constexpr unsigned kFixtureFlagShift = sizeof(std::uintptr_t) >= 8 ? 32 : 31;
inline constexpr std::uintptr_t kReportOnlyTag = std::uintptr_t{1} << kFixtureFlagShift;
inline constexpr ColliderId kMostTaggedCollider = static_cast<ColliderId>(kReportOnlyTag - 1);

inline std::uintptr_t fixtureTag(ColliderId id, bool reportOnly) {
    return std::uintptr_t{id} | (reportOnly ? kReportOnlyTag : 0);
}

inline ColliderId colliderIdOf(b2Fixture* fixture) {
    return static_cast<ColliderId>(fixture->GetUserData().pointer & (kReportOnlyTag - 1));
}

inline bool reportsOnly(b2Fixture* fixture) {
    return (fixture->GetUserData().pointer & kReportOnlyTag) != 0;
}

} // namespace hex
