#pragma once
// What a Box2D fixture carries in its user data: its collider's id in the low bits and, above
// them, the collider's flags that Box2D's callbacks need to see without a lookup (PreSolve runs
// for every touching solid contact of every step). Where a pointer has 64 bits the flags sit
// above a whole 32-bit id; a 32-bit target (the browser build's wasm32) keeps them in the id's
// two top bits, so there ids stay below 2^30 (PhysicsWorld refuses larger ones).
#include <cstdint>

#include <box2d/box2d.h>

#include "platform/physics/PhysicsTypes.h"

namespace hex {

inline constexpr unsigned kFixtureFlagShift = sizeof(std::uintptr_t) >= 8 ? 32 : 30;
inline constexpr std::uintptr_t kReportOnlyTag = std::uintptr_t{1} << kFixtureFlagShift;
inline constexpr std::uintptr_t kStayEventsTag = std::uintptr_t{1} << (kFixtureFlagShift + 1);
inline constexpr ColliderId kMostTaggedCollider = static_cast<ColliderId>(kReportOnlyTag - 1);

inline std::uintptr_t fixtureTag(ColliderId id, bool reportOnly, bool stayEvents) {
    return std::uintptr_t{id} | (reportOnly ? kReportOnlyTag : 0) | (stayEvents ? kStayEventsTag : 0);
}

inline ColliderId colliderIdOf(b2Fixture* fixture) {
    return static_cast<ColliderId>(fixture->GetUserData().pointer & (kReportOnlyTag - 1));
}

inline bool reportsOnly(b2Fixture* fixture) {
    return (fixture->GetUserData().pointer & kReportOnlyTag) != 0;
}

inline bool wantsStayEvents(b2Fixture* fixture) {
    return (fixture->GetUserData().pointer & kStayEventsTag) != 0;
}

} // namespace hex
