#pragma once
// The facing rule of the witch's aim, the turret's barrel and the boss: each is drawn (or aims)
// along its up axis, so the turn about z lays the up axis along a direction. a is the angle in
// degrees (0 to 180) between the direction and up; the turn is -a toward the right and +a
// otherwise (straight up 0, right -90, left 90, down 180). Which side counts as "right" is the
// caller's test, since each tests a different thing.
//
// A direction of zero length (a head at rest on its first frame, a target at the barrel) has no
// angle: it faces up (0), rather than a turn the physics would refuse as not finite.
#include <cmath>

#include <glm/vec2.hpp>

#include "platform/core/ExactMath.h"

namespace hex {

inline float facingDegrees(glm::vec2 direction, bool toTheRight) {
    if (direction.x == 0.0f && direction.y == 0.0f) return 0.0f;
    // Worked out in double and rounded once: an aim of exactly 120 degrees reads 120, where
    // single precision would make it 120.000008 (and let the witch's recoil act).
    const float a = static_cast<float>(
        exact::atan2(std::abs(static_cast<double>(direction.x)), static_cast<double>(direction.y)) *
        (180.0 / 3.14159265358979323846));
    return toTheRight ? -a : a;
}

} // namespace hex
