#include "projectiles/Enemy08Bullet.h"

#include <stdexcept>

#include "foundation/ContactOwner.h"
#include "foundation/NamedComponent.h"
#include "foundation/ObjPoolNew.h"
#include "foundation/Required.h"
#include "platform/physics/Collider2D.h"
#include "platform/serial/Describe.h"
#include "player/PlayerHealth.h"

namespace hex {
namespace {

constexpr float kLifetime = 5.0f; // seconds of game time per spawn

} // namespace

const ComponentType& Enemy08Bullet::type() {
    static const DescribedType d = Describe<Enemy08Bullet>("Enemy08Bullet")
                                       .field("playerHeal", &Enemy08Bullet::playerHeal)
                                       .field("hitAtk", &Enemy08Bullet::hitAtk)
                                       .field("fangxiang", &Enemy08Bullet::fangxiang)
                                       .field("speed", &Enemy08Bullet::speed)
                                       .field("pool", &Enemy08Bullet::pool)
                                       .done();
    return d.type;
}

void Enemy08Bullet::Start() {
    playerHeal = Ref<PlayerHealth>(&namedComponent<PlayerHealth>(*this, "Player", "playerHeal"));

    ObjPoolNew* home = ObjPoolNew::makerOf(gameObject());
    if (!home)
        throw std::logic_error(
            gameObject().path() +
            ": Enemy08Bullet.pool: the bullet is no pool's copy (no parent carries an ObjPoolNew)");
    pool = ObjectRef(&home->gameObject());
}

// The first activation comes while the pool makes the copy, before Start has found the pool;
// the lifetime only needs it when it ends, by which time Start has run.
void Enemy08Bullet::OnEnable() {
    StartCoroutine(Yanchi());
}

void Enemy08Bullet::Update() {
    Transform& t = transform();
    t.setPosition(t.position() + fangxiang * speed * deltaTime());
}

void Enemy08Bullet::OnTriggerEnter2D(Collider2D& other) {
    if (!other.gameObject().compareTag("Player")) return;
    required(playerHeal, *this, "playerHeal").Hit(hitAtk);
}

Routine Enemy08Bullet::Yanchi() {
    co_await seconds(kLifetime);
    GameObject& home = required(pool, *this, "pool");
    home.GetComponent<ObjPoolNew>()->ReturnObject(gameObject());
}

} // namespace hex
