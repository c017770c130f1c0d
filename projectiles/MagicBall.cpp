#include "projectiles/MagicBall.h"

#include <stdexcept>
#include <string>

#include "bosses/BossHealth.h"
#include "enemies/Enemy.h"
#include "foundation/ContactOwner.h"
#include "foundation/NamedComponent.h"
#include "foundation/ObjPoolNew.h"
#include "foundation/Required.h"
#include "platform/physics/Collider2D.h"
#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"

namespace hex {
namespace {

constexpr float kLifetime = 5.0f; // seconds of game time per spawn

} // namespace

const ComponentType& MagicBall::type() {
    static const DescribedType d =
        Describe<MagicBall>("MagicBall")
            .field("moveSpeed", &MagicBall::moveSpeed)
            .field("magicPool", &MagicBall::magicPool)
            .fieldsOf(FieldTable{{checkedField<MagicBall>(
                "kind", &MagicBall::kind, [](int k) { return k >= 0 && k < kMagicKinds; },
                "expected a ball kind of 0, 1 or 2")}})
            .done();
    return d.type;
}

void MagicBall::Start() {
    const char* name = kMagicKindTable[static_cast<std::size_t>(kind)].pool;
    ObjPoolNew* own = &namedComponent<ObjPoolNew>(*this, name, "magicPool");
    // Handed back to another pool than the one that made it, a ball would leave that one short
    // and make it copy without end.
    const ObjPoolNew* maker = ObjPoolNew::makerOf(gameObject());
    if (maker && maker != own)
        throw std::logic_error(gameObject().path() + ": MagicBall.kind: a ball of kind " +
                               std::to_string(kind) + " belongs in \"" + name + "\", not in \"" +
                               maker->gameObject().name() + "\"");
    magicPool = Ref<ObjPoolNew>(own);
}

// The first activation comes while the pool makes the copy, before Start has found the pool;
// the lifetime only needs it when it ends, by which time Start has run.
void MagicBall::OnEnable() {
    StartCoroutine(Yanchi());
}

void MagicBall::Update() {
    Transform& t = transform();
    t.setPosition(t.position() + t.up() * moveSpeed * deltaTime());
}

void MagicBall::OnTriggerEnter2D(Collider2D& other) {
    const GameObject& touched = other.gameObject();
    const bool boss = touched.compareTag("Boss");
    if (!boss && !touched.compareTag("Enemy")) return;
    const MagicKind& k = kMagicKindTable[static_cast<std::size_t>(kind)];
    if (Enemy* enemy = contactOwner<Enemy>(other))
        enemy->heal -= k.damage;
    else if (BossHealth* health = boss ? contactOwner<BossHealth>(other) : nullptr)
        health->heal -= k.damage;
    else
        return;
    if (k.usedUp) {
        required(magicPool, *this, "magicPool").ReturnObject(gameObject());
        StopAllCoroutines();
    }
}

Routine MagicBall::Yanchi() {
    co_await seconds(kLifetime);
    required(magicPool, *this, "magicPool").ReturnObject(gameObject());
}

} // namespace hex
