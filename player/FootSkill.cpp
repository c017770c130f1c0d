/*
 * Turns a trigger contact with an enemy into damage, a bounce, a reload request and a pooled
 * effect. Awake checks the scene references and the parent's PlayerCtrl, which is why the contact
 * handler uses them without testing.
 */
#include "player/FootSkill.h"

#include "enemies/Enemy.h"
#include "foundation/ContactOwner.h"
#include "foundation/ObjPoolNew.h"
#include "foundation/Required.h"
#include "platform/physics/Collider2D.h"
#include "platform/serial/Describe.h"
#include "player/Gun.h"
#include "player/PlayerCtrl.h"
#include "player/RequiredParts.h"
#include "progression/Bullet.h"

namespace hex {
namespace {

constexpr float kBounce = 25.0f;

} // namespace

const ComponentType& FootSkill::type() {
    static const DescribedType d = Describe<FootSkill>("FootSkill")
                                       .field("gun", &FootSkill::gun)
                                       .field("damage", &FootSkill::damage)
                                       .field("pool", &FootSkill::pool)
                                       .field("point", &FootSkill::point)
                                       .done();
    return d.type;
}

void FootSkill::Awake() {
    required(gun, *this, "gun");
    required(pool, *this, "pool");
    required(point, *this, "point");
    requirePart(*this, PlayerCtrl::ofParent(*this) != nullptr, "a PlayerCtrl on its parent object");
}

void FootSkill::OnTriggerEnter2D(Collider2D& other) {
    if (!other.gameObject().compareTag("Enemy")) return;
    Enemy* enemy = contactOwner<Enemy>(other);
    if (!enemy) return;

    // With damage 50 and hit_attack_lv 20 the enemy loses 50 × 1.2 = 60. The cast keeps the
    // division from dropping the fraction.
    enemy->heal -= damage * (1.0f + static_cast<float>(gun->bullet2->hit_attack_lv) / 100.0f);
    // Jump() sets the speed without touching JumpTimer, unlike Jump2(), which needs a jump left
    // and spends it.
    PlayerCtrl::ofParent(*this)->Jump(kBounce);
    gun->ReBullet();
    const Transform& at = point->transform();
    pool->SpawnObject(at.position(), at.rotation());
}

} // namespace hex
