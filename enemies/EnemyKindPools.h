#pragma once
// Which pool each enemy kind lives in, and which pool its bullets come from, by the name of the
// scene object that carries the ObjPoolNew. The one table both the enemy (at its set-up) and the
// scene checks (at load) read, so a pool and its template's kind cannot disagree unnoticed.
//
// Kind 5 has a pool of its own, "Enemy06Pool": sharing kind 0's would make that pool hand out
// both kinds while the pool kind 5 was spawned from grows without bound.
#include <array>
#include <cstddef>

namespace hex {

struct EnemyKindPools {
    const char* pool;
    const char* bulletPool; // nullptr: the enemy's template sets it (or the kind fires nothing)
};

inline constexpr int kEnemyKinds = 12;

inline constexpr std::array<EnemyKindPools, kEnemyKinds> kEnemyKindPools{{
    {"Enemy01Pool", nullptr},
    {"Enemy02Pool", nullptr},
    {"Enemy03Pool", "Enemy03BulletPool"},
    {"Enemy04Pool", nullptr},
    {"Enemy05Pool", nullptr},
    {"Enemy06Pool", nullptr},
    {"Enemy07Pool", nullptr},
    {"Enemy08Pool", nullptr},
    {"Enemy09Pool", "Enemy08bulletPool"},
    {"Enemy10Pool", nullptr},
    {"Enemy11Pool", nullptr},
    {"Enemy12Pool", nullptr},
}};

// The pools of a kind, or nullptr for a kind outside 0 to 11.
inline const EnemyKindPools* poolsOfKind(int kind) {
    if (kind < 0 || kind >= kEnemyKinds) return nullptr;
    return &kEnemyKindPools[static_cast<std::size_t>(kind)];
}

} // namespace hex
