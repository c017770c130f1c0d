#pragma once
// What a Box2D fixture carries in its user data: its collider's id in the low 32 bits and, above
// them, the collider's flags that Box2D's callbacks need to see without a lookup (PreSolve runs
// for every touching solid contact of every step).
#include <cstdint>

#include <box2d/box2d.h>

#include "platform/physics/PhysicsTypes.h"

namespace hex {

static_assert(sizeof(std::uintptr_t) >= 8, "a fixture's user data holds a 32-bit collider id and its flags");

inline constexpr std::uintptr_t kReportOnlyTag = std::uintptr_t{1} << 32;
inline constexpr std::uintptr_t kStayEventsTag = std::uintptr_t{1} << 33;

inline std::uintptr_t fixtureTag(ColliderId id, bool reportOnly, bool stayEvents) {
    return std::uintptr_t{id} | (reportOnly ? kReportOnlyTag : 0) | (stayEvents ? kStayEventsTag : 0);
}

inline ColliderId colliderIdOf(b2Fixture* fixture) {
    return static_cast<ColliderId>(fixture->GetUserData().pointer & 0xFFFFFFFFu);
}

inline bool reportsOnly(b2Fixture* fixture) {
    return (fixture->GetUserData().pointer & kReportOnlyTag) != 0;
}

inline bool wantsStayEvents(b2Fixture* fixture) {
    return (fixture->GetUserData().pointer & kStayEventsTag) != 0;
}

} // namespace hex
