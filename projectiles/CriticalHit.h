#pragma once
// The critical roll of every hit the witch's shots deal (her bullets and the turret's shells):
// r, a whole number drawn uniformly from 0 to 100 (101 values), makes the hit critical when
// r > 101 - bullet_critical_lv; a critical hit deals damage × (2 + bullet_criticalDamageAdd_lv
// / 100), a normal one `damage`. So levels 0 and 1 are never critical, level 2 is for r = 100
// only (one draw in 101), and 102 or more always.
#include "platform/core/Random.h"
#include "progression/Bullet.h"

namespace hex {

inline constexpr int kCriticalRollTop = 100; // the roll runs 0..100, both included
inline constexpr int kCriticalThreshold = 101;

inline bool isCritical(int roll, int criticalLevel) {
    return roll > kCriticalThreshold - criticalLevel;
}

// The damage a hit with this roll deals.
inline float dealtDamage(int roll, float damage, const Bullet& sheet) {
    const float c = isCritical(roll, sheet.bullet_critical_lv) ? 1.0f : 0.0f;
    return damage * (c * (1.0f + static_cast<float>(sheet.bullet_criticalDamageAdd_lv) / 100.0f) + 1.0f);
}

struct RolledHit {
    float damage = 0.0f;
    bool critical = false;
};

// Draws the roll from the scene's random source: the damage dealt, and whether it was critical.
inline RolledHit rollHit(Random& random, float damage, const Bullet& sheet) {
    const int roll = random.range(0, kCriticalRollTop + 1);
    return {dealtDamage(roll, damage, sheet), isCritical(roll, sheet.bullet_critical_lv)};
}

// Draws the roll from the scene's random source and returns the damage dealt.
inline float criticalDamage(Random& random, float damage, const Bullet& sheet) {
    return rollHit(random, damage, sheet).damage;
}

} // namespace hex
