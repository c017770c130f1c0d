#pragma once
// A magic ball the gun casts (fire, ice and lightning upgrades). It flies `moveSpeed` world
// units per second along its own up axis and goes back to its own pool 5 s of game time after
// each spawn. Every "Enemy"- or "Boss"-tagged collider it begins to touch takes the damage of its
// kind: from the Enemy that owns the collider, or, for a boss part without one, from the boss's
// BossHealth; a collider owned by neither is passed by. Kinds 0 and 2 fly on through, kind 1 is
// used up by its first hit.
//
// Each kind has its own pool, found by name before the first frame; a ball copied by another
// kind's pool, or a scene without its pool, is a std::logic_error. Its trigger collider needs a
// dynamic body to meet the enemies.
#include <array>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace hex {

class Collider2D;
class ObjPoolNew;

struct MagicKind {
    const char* pool; // name of the object carrying the kind's ObjPoolNew
    float damage;     // per hit
    bool usedUp;      // back to the pool after its first hit
};

inline constexpr int kMagicKinds = 3;
inline constexpr std::array<MagicKind, kMagicKinds> kMagicKindTable{{
    {"MagicPool01", 300.0f, false},
    {"MagicPool02", 500.0f, true},
    {"MagicPool03", 100.0f, false},
}};

class MagicBall : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    float moveSpeed = 10.0f;
    Ref<ObjPoolNew> magicPool; // found by `kind` before the first frame
    int kind = 0;              // 0 to 2, checked at load

    void Start();
    void OnEnable();
    void Update();
    void OnTriggerEnter2D(Collider2D& other);

    Routine Yanchi();
};

} // namespace hex
