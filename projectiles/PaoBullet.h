#pragma once
// A turret's shell. It flies `moveSpeed` world units per second along its own right axis (the
// gun point's aim), passes through anything that is not tagged "Enemy" (floors included), hits
// the first enemy it touches with the turret damage of the stat sheet, attack_paobullet_cer ×
// attack, after a critical roll, puts a hit effect from "PoolBulletVFX" where it struck, and goes
// back to the shell pool of `Pao::instance`: after that hit, or after 25 physics steps.
//
// `timer` is 1 from each spawn until the shell is used up by a hit, so one shell hurts once.
// Finds the stat sheet on "Player" and the effect pool before its first frame (std::logic_error
// when either is missing); its trigger collider needs a dynamic body to meet the enemies.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace hex {

class Bullet;
class Collider2D;
class ObjPoolNew;

class PaoBullet : public Behaviour {
public:
    static const ComponentType& type();

    // Scene fields.
    float moveSpeed = 10.0f;
    float damage = 4.0f; // of a normal hit; refreshed from the stat sheet every frame
    int timer = 0;       // 1 while the shell can still hit
    Ref<Bullet> bullet;  // the stat sheet, found before the first frame
    Ref<ObjPoolNew> fxPool;

    // Hands a shell that can still hit back to the turrets' shell pool and uses it up.
    void DestroyBullet();

    void Start();
    void OnEnable();
    void Update();
    void OnTriggerEnter2D(Collider2D& other);

    Routine Yanchi();

private:
    void refreshDamage();
    ObjPoolNew& shellPool() const;
};

} // namespace hex
