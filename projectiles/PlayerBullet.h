#pragma once
// The witch's bullet. It lives in the gun's bullet pool and goes back there (to
// `Gun::instance->bulletPool`) when it is used up or its lifetime of 0.5 + 0.05 × bullet_fire_lv
// seconds is over; it is never destroyed. In flight it moves `moveSpeed` units per second along
// its own right axis, grows its trail over nine physics steps, and hits through its trigger
// collider:
//   "Floor"  stops it when its hit counter `timer` is down to 1 (a piercing bullet flies on);
//   "Enemy"  the critical roll (projectiles/CriticalHit.h) comes off the enemy's `heal`;
//   "Boss"   the same, off `heal` of the BossHealth on the `boss` object, whichever "Boss"
//            collider was touched; with `boss` unset, off the BossHealth the touched part
//            belongs to (its object or a parent).
// Each hit of an enemy or the boss shows a hit effect at the touched collider's nearest point
// and lowers `timer` (pierce + 1 at activation); the last one retires the bullet. A collider
// tagged "Enemy" or "Boss" whose owner has no Enemy (or a boss that is gone) is skipped.
//
// Every activation (each spawn from the pool) takes the stat sheet from "Player", restarts the
// lifetime and the trail, sets `timer` and, when `needsound` is set, puts a shot sound from
// "PoolSFX" where the bullet stands. The gun writes `needsound` only after the spawn, so an
// activation reads the flag of the bullet's previous flight. A copy's first activation comes at
// its creation, before it has flown: it plays no sound (and the pools are not yet looked up).
//
// Needs: a LineRenderer in `line` (laid out in the bullet's local space, the bullet at its other
// end: point 0 is moved behind it), objects "Player" (a Bullet), "PoolBulletVFX" and "PoolSFX"
// (ObjPoolNew), and the gun.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace hex {

class Bullet;
class Collider2D;
class LineRenderer;
class ObjPoolNew;

class PlayerBullet : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    float moveSpeed = 10.0f; // world units per second along the local x axis
    float damage = 4.0f;     // of a normal hit; refreshed every frame from the stat sheet
    int timer = 0;           // hits left before the bullet is used up; 0: used up
    Ref<LineRenderer> line;  // the trail
    ObjectRef lineTarget;    // read by nothing
    float lineSpeed = 0.0f;  // trail growth, world units per second
    Ref<Bullet> bullet;      // the stat sheet, taken at each activation
    Ref<ObjPoolNew> fxPool;  // hit effects: the pool on "PoolBulletVFX"
    Ref<ObjPoolNew> sfxPool; // shot sounds: the pool on "PoolSFX"
    ObjectRef boss;          // whose BossHealth takes the boss hits
    bool needsound = false;  // written by the gun after each spawn

    // With `timer` at 1: pulls the trail in and retires the bullet. Otherwise nothing. Called
    // by nothing in the game; free for a template to bind.
    void DestroyBullet();
    // Does nothing; free for a template to bind.
    void Boom();

    void Awake();
    void OnEnable();
    void Start();
    void Update();
    void OnTriggerEnter2D(Collider2D& other);

private:
    Routine Yanchi();
    Routine YanchiTuowei();
    void findPools();
    void hitEffect(const Collider2D& touched);
    // A hit on something with health: the critical roll comes off `heal`, then the effect, then
    // the bullet is used up or flies on with one hit fewer.
    // `holder` carries `heal`: a critical hit is marked on it for the hit's feedback.
    void strike(float& heal, GameObject& holder, const Collider2D& touched);
    void retire();
    ObjPoolNew& homePool() const;

    bool activatedBefore = false; // its first activation (at creation) is over
};

} // namespace hex
