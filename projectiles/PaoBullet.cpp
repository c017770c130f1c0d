/*
 * Flies a turret's shell, turns its first contact with an enemy into damage and hands it back to
 * the turrets' pool. Each activation arms `timer` and starts Yanchi, which ends the flight by step
 * count; a hit ends it earlier through DestroyBullet, which also stops that count. The shell keeps
 * no reference to its home pool but reaches it through `Pao::instance`, so a turret must have run
 * its Start by the time a shell goes back.
 */
#include "projectiles/PaoBullet.h"

#include <stdexcept>

#include "effects/HitFeedback.h"
#include "enemies/Enemy.h"
#include "foundation/ContactOwner.h"
#include "foundation/NamedComponent.h"
#include "foundation/ObjPoolNew.h"
#include "foundation/Required.h"
#include "platform/physics/Collider2D.h"
#include "platform/serial/Describe.h"
#include "progression/Bullet.h"
#include "projectiles/CriticalHit.h"
#include "projectiles/Pao.h"

namespace hex {
namespace {

constexpr int kLifetimeSteps = 25; // physics steps from spawn to the pool when nothing is hit

} // namespace

const ComponentType& PaoBullet::type() {
    static const DescribedType d = Describe<PaoBullet>("PaoBullet")
                                       .field("moveSpeed", &PaoBullet::moveSpeed)
                                       .field("damage", &PaoBullet::damage)
                                       .field("timer", &PaoBullet::timer)
                                       .field("bullet", &PaoBullet::bullet)
                                       .field("fxPool", &PaoBullet::fxPool)
                                       .op("DestroyBullet", &PaoBullet::DestroyBullet)
                                       .done();
    return d.type;
}

void PaoBullet::Start() {
    bullet = Ref<Bullet>(&namedComponent<Bullet>(*this, "Player", "bullet"));
    fxPool = Ref<ObjPoolNew>(&namedComponent<ObjPoolNew>(*this, "PoolBulletVFX", "fxPool"));
}

// Uses neither `bullet` nor `fxPool`, so it can run before Start has found them. A hit left
// `timer` at 0, and a reused shell could not hurt without the reset.
void PaoBullet::OnEnable() {
    StartCoroutine(Yanchi());
    timer = 1;
}

void PaoBullet::Update() {
    Transform& t = transform();
    t.setPosition(t.position() + t.right() * moveSpeed * deltaTime());
    refreshDamage();
}

void PaoBullet::refreshDamage() {
    const Bullet& sheet = required(bullet, *this, "bullet");
    damage = sheet.attack_paobullet_cer * static_cast<float>(sheet.attack);
}

void PaoBullet::OnTriggerEnter2D(Collider2D& other) {
    // The `timer` test drops further contacts reported after the shell's hit, such as a second
    // enemy touched in the same physics step.
    if (!other.gameObject().compareTag("Enemy") || timer != 1) return;
    Enemy* enemy = contactOwner<Enemy>(other);
    if (!enemy) return;
    // A shell can meet an enemy in the physics step right after its spawn, before its first
    // frame has taken the damage from the stat sheet.
    refreshDamage();
    // `bullet` can be used unchecked here because refreshDamage() has just required it.
    const RolledHit hit = rollHit(random(), damage, *bullet);
    enemy->heal -= hit.damage;
    if (hit.critical) HitFeedback::MarkCritical(enemy->gameObject());
    const glm::vec3 p = transform().position();
    const glm::vec2 struck = other.ClosestPoint(glm::vec2(p.x, p.y));
    required(fxPool, *this, "fxPool").SpawnObject(glm::vec3(struck, 0.0f), transform().rotation());
    DestroyBullet();
}

// Stopping the coroutines matters as much as the return: a Yanchi left running would hand the
// shell back a second time, perhaps in the middle of its next flight.
void PaoBullet::DestroyBullet() {
    if (timer != 1) return;
    shellPool().ReturnObject(gameObject());
    StopAllCoroutines();
    timer = 0;
}

ObjPoolNew& PaoBullet::shellPool() const {
    if (!Pao::instance)
        throw std::logic_error(gameObject().path() +
                               ": PaoBullet: no turret is set up (Pao::instance) to take it back");
    // Pao::Start finds `pool` before it sets `instance`, so a registered turret has already looked
    // its pool up.
    return required(Pao::instance->pool, *Pao::instance, "pool");
}

Routine PaoBullet::Yanchi() {
    for (int step = 0; step < kLifetimeSteps; ++step)
        co_await nextPhysicsStep();
    shellPool().ReturnObject(gameObject());
}

} // namespace hex
