#pragma once
// The critical roll every hit of the witch's own fire makes (her bullets, the turrets' shells):
// a whole number r from 0 to 100, critical when r > 101 − bullet_critical_lv, so each level adds
// one chance in 101 and a level of 0 or 1 never crits. A critical hit adds the damage once more,
// raised by bullet_criticalDamageAdd_lv percent: with a bonus of 0 it deals twice the damage.
#include "platform/core/Random.h"
#include "progression/Bullet.h"

namespace hex {

// The damage a hit of `damage` deals after one roll on `random`.
inline float criticalDamage(Random& random, float damage, const Bullet& sheet) {
    constexpr int kRollEnd = 101; // r in [0, 100]
    const int r = random.range(0, kRollEnd);
    const float c = r > kRollEnd - sheet.bullet_critical_lv ? 1.0f : 0.0f;
    return damage * (c * (1.0f + static_cast<float>(sheet.bullet_criticalDamageAdd_lv) / 100.0f) + 1.0f);
}

} // namespace hex
