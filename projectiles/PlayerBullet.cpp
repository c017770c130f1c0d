/*
 * Flies the gun's bullet, spends its hits on enemies and bosses, and returns it to the gun's pool.
 * `timer` holds the hits left and ties the paths together: OnEnable fills it from the stat sheet,
 * strike() takes one off per hit, and at 0 contacts do nothing. Each activation also starts two
 * coroutines, one that ends the flight by time and one that draws out the trail; retire() stops
 * both when a contact ends the flight first.
 */
#include "projectiles/PlayerBullet.h"

#include <stdexcept>

#include "bosses/BossHealth.h"
#include "effects/HitFeedback.h"
#include "enemies/Enemy.h"
#include "foundation/ContactOwner.h"
#include "foundation/NamedComponent.h"
#include "foundation/ObjPoolNew.h"
#include "foundation/Required.h"
#include "platform/media/LineRenderer.h"
#include "platform/physics/Collider2D.h"
#include "platform/serial/Describe.h"
#include "player/Gun.h"
#include "progression/Bullet.h"
#include "projectiles/CriticalHit.h"

namespace hex {
namespace {

constexpr float kBaseLifetime = 0.5f;       // seconds
constexpr float kLifetimePerFireLv = 0.05f; // seconds per bullet_fire_lv
constexpr int kTrailSteps = 10;             // point 0 moves back in the first nine, then stays

} // namespace

const ComponentType& PlayerBullet::type() {
    static const DescribedType d = Describe<PlayerBullet>("PlayerBullet")
                                       .field("moveSpeed", &PlayerBullet::moveSpeed)
                                       .field("damage", &PlayerBullet::damage)
                                       .field("timer", &PlayerBullet::timer)
                                       .field("line", &PlayerBullet::line)
                                       .field("lineTarget", &PlayerBullet::lineTarget)
                                       .field("lineSpeed", &PlayerBullet::lineSpeed)
                                       .field("bullet", &PlayerBullet::bullet)
                                       .field("fxPool", &PlayerBullet::fxPool)
                                       .field("sfxPool", &PlayerBullet::sfxPool)
                                       .field("boss", &PlayerBullet::boss)
                                       .field("needsound", &PlayerBullet::needsound)
                                       .op("DestroyBullet", &PlayerBullet::DestroyBullet)
                                       .op("Boom", &PlayerBullet::Boom)
                                       .done();
    return d.type;
}

void PlayerBullet::Awake() {
    required(line, *this, "line");
}

void PlayerBullet::OnEnable() {
    // Looked up here and not in Start, because the first activation comes before Start and both
    // the lifetime and the hit count below read the sheet.
    bullet = Ref<Bullet>(&namedComponent<Bullet>(*this, "Player", "bullet"));
    StartCoroutine(Yanchi());
    // One hit plus one per level: bullet_chuantou_lv 2 gives 3, so the third hit uses the bullet
    // up.
    timer = bullet->bullet_chuantou_lv + 1;
    StartCoroutine(YanchiTuowei());
    // The copy's first activation comes at its creation: no flight before it to sound for, and
    // no frame yet, so the pools are not looked up. A copy spawned again before its first frame
    // looks them up here.
    if (needsound && activatedBefore) {
        if (!sfxPool) findPools();
        const Transform& at = transform();
        sfxPool->SpawnObject(at.position(), at.rotation());
    }
    activatedBefore = true;
}

void PlayerBullet::Start() {
    findPools();
}

void PlayerBullet::findPools() {
    fxPool = Ref<ObjPoolNew>(&namedComponent<ObjPoolNew>(*this, "PoolBulletVFX", "fxPool"));
    sfxPool = Ref<ObjPoolNew>(&namedComponent<ObjPoolNew>(*this, "PoolSFX", "sfxPool"));
}

void PlayerBullet::Update() {
    Transform& t = transform();
    t.setPosition(t.position() + t.right() * moveSpeed * deltaTime());
    const Bullet& sheet = required(bullet, *this, "bullet");
    damage = sheet.attack_bullet_cer * static_cast<float>(sheet.attack);
}

Routine PlayerBullet::Yanchi() {
    // The level is read once, when the wait begins, so a change during the flight counts from the
    // next spawn. At bullet_fire_lv 4 the bullet lives 0.5 + 0.05 × 4 = 0.7 s.
    co_await seconds(kBaseLifetime + kLifetimePerFireLv * static_cast<float>(bullet->bullet_fire_lv));
    homePool().ReturnObject(gameObject());
}

Routine PlayerBullet::YanchiTuowei() {
    LineRenderer& trail = required(line, *this, "line");
    for (int i = 0; i < kTrailSteps; ++i) {
        // Step 0 puts the point back at 0, which clears the stretch left by the previous flight.
        // With lineSpeed 10 and a physics step of 0.02 s it then moves 0.2 per step, down to -1.8
        // at i = 9.
        trail.setPosition(0, glm::vec3(-static_cast<float>(i) * lineSpeed * fixedDeltaTime(), 0.0f, 0.0f));
        co_await nextPhysicsStep();
    }
}

void PlayerBullet::OnTriggerEnter2D(Collider2D& other) {
    const GameObject& touched = other.gameObject();
    // Floors stop only a bullet on its last hit; one with more hits left passes through and loses
    // none. After retire() `timer` is 0, so the tests below cannot pass for the same contact.
    if (touched.compareTag("Floor") && timer == 1) {
        hitEffect(other);
        retire();
    }
    if (touched.compareTag("Enemy") && timer >= 1) {
        // A tagged collider that belongs to no Enemy costs the bullet nothing.
        if (Enemy* enemy = contactOwner<Enemy>(other)) strike(enemy->heal, enemy->gameObject(), other);
    }
    if (touched.compareTag("Boss") && timer >= 1) {
        // The boss takes the hit whichever of its parts was touched. A bullet without a `boss`
        // finds the health record the part belongs to: a template cannot name a boss that is
        // destroyed before the pool copies it again.
        BossHealth* health = boss ? boss->GetComponent<BossHealth>() : contactOwner<BossHealth>(other);
        if (health) strike(health->heal, health->gameObject(), other);
    }
}

// Takes `heal` by reference so that one routine serves both Enemy and BossHealth, writing straight
// into the component. A bullet that starts with `timer` 3 goes to 2, then 1, and the next hit
// retires it. The effect comes before retire() because it is placed from the bullet's own position
// and rotation.
void PlayerBullet::strike(float& heal, GameObject& holder, const Collider2D& touched) {
    const RolledHit hit = rollHit(random(), damage, required(bullet, *this, "bullet"));
    heal -= hit.damage;
    if (hit.critical) HitFeedback::MarkCritical(holder);
    hitEffect(touched);
    if (timer == 1)
        retire();
    else
        timer -= 1;
}

void PlayerBullet::hitEffect(const Collider2D& touched) {
    const Transform& t = transform();
    const glm::vec2 p = touched.ClosestPoint(glm::vec2(t.position()));
    required(fxPool, *this, "fxPool").SpawnObject(glm::vec3(p.x, p.y, 0.0f), t.rotation());
}

// homePool() throws when there is no gun, before anything here has changed. Without
// StopAllCoroutines the lifetime wait could return the bullet again after the pool had already
// sent it out anew.
void PlayerBullet::retire() {
    homePool().ReturnObject(gameObject());
    StopAllCoroutines();
    timer = 0;
}

// Acts only on a bullet with exactly one hit left: one that is used up is not returned twice, and
// one with more hits flies on. The trail point is drawn in first, so the bullet does not go back
// with a stretched line.
void PlayerBullet::DestroyBullet() {
    if (timer != 1) return;
    required(line, *this, "line").setPosition(0, glm::vec3(0.0f));
    retire();
}

void PlayerBullet::Boom() {
}

// Goes through the gun each time instead of keeping a reference, so every return, by hit or by
// time, needs a `Gun::instance` at that moment.
ObjPoolNew& PlayerBullet::homePool() const {
    if (!Gun::instance)
        throw std::logic_error(gameObject().path() + ": PlayerBullet: there is no gun to return to");
    return required(Gun::instance->bulletPool, *Gun::instance, "bulletPool");
}

} // namespace hex
