#pragma once
// The witch's gun, on the fire point that turns with her aim (the child "GunPoint" of the gun
// pivot). It fires pooled bullets along the fire point's right axis while the right stick is
// pushed past x² + y² > 0.2, one magazine shot each `cd` seconds; reloads the magazine over
// eleven physics steps with a bar; and throws bombs from a second pool, from the skill control
// with a cooldown (the skill button, or letting go of the skill stick) or on its own when the
// stat sheet grants automatic throws.
//
// There is one gun: `instance` is set when it is created and cleared when it is destroyed;
// bullets go back to `instance->bulletPool`. Needs an AudioSource (the reload sound) on its own
// object; the bullet pool's template carries a PlayerBullet, the bomb pool's a Rigidbody2D.
//
// Magic: once every `magicCD` seconds the gun casts the magic balls the stat sheet grants, one
// ball per level of fire_ball_lv (kind 0), ice_ball_lv (kind 1) and lightning_lv (kind 2),
// from the kinds' pools found by name. The balls of one kind leave evenly round the circle, the
// first along the aim. A missing pool, or no `magicCD`, is a std::logic_error once a level asks.
#include <array>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/input/Input.h"
#include "platform/ui/StickChoice.h"

namespace hex {

class AudioSource;
class Bullet;
class Image;
class ObjPoolNew;
class PlayerCtrl;
class Slider;

class Gun : public Behaviour {
public:
    static const ComponentType& type();
    static Gun* instance;

    // Scene fields.
    float cd = 0.0f; // seconds between aimed shots
    Ref<ObjPoolNew> bulletPool;
    ObjectRef firePoint; // muzzle: world position and rotation of every bullet and bomb
    Ref<PlayerCtrl> ctrl;
    int bulletTimer = 0; // shots left in the magazine
    int bulletTimerMax = 0;
    Ref<ObjPoolNew> boomPool;
    float power = 0.0f;     // throw impulse
    float boomTimer = 0.0f; // game time of the last skill throw
    float boomCD = 0.0f;    // seconds
    Ref<Image> image;       // cooldown indicator of the skill throw
    StickChoice rightCtrl = Stick::Right;
    Ref<Slider> rebulletUI; // reload bar; its object is shown only while reloading
    bool reBulleting = false;
    float autocd = 0.0f; // game time of the last automatic throw
    Ref<Bullet> bullet2; // the stat sheet
    // The skill stick aims the throw while held (the controller turns the gun with it); letting
    // it go throws, as MobileSkill, toward where it last pointed.
    Stick skillCtrl = Stick::Skill;

    float magicCD = 0.0f; // seconds between two casts of magic balls; above 0

    Ref<AudioSource> throwSound;
    Ref<AudioSource> lowAmmoSound;
    Ref<AudioSource> emptySound;
    int lowAmmo = 0; // shots left at which the low-ammunition warning sounds; 0 or more

    // One aimed bullet, turned by the side-shot levels; spends nothing (Update spends the shot).
    void Shoot();
    // One bullet in a random whole-degree direction; spends nothing.
    void ShootRandom();
    // Starts a reload when the magazine is empty; with shots left and qiangdoushu_lv ≥ 1 fires
    // them in random directions once per level and reloads. Ignored while reloading.
    void ReBullet();
    // Throws one bomb, no cooldown test.
    void TouzhiBoom();
    // The skill control's throw, once its cooldown has passed.
    void MobileSkill();
    // Casts the magic balls of the stat sheet's levels now, no cooldown test.
    void CastMagic();

    void Awake();
    void Start();
    void Update();
    void OnDestroy();

private:
    Routine YanchiReBullet();
    void spawnBullet(float turnDegrees, bool aimed);
    float throwCooldownFactor() const;

    float timer = 0.0f; // seconds until the next aimed shot may fire

    float magicTimer = 0.0f;                   // game time of the last cast (of the set-up before the first)
    std::array<Ref<ObjPoolNew>, 3> magicPools; // by ball kind; empty when the scene has none
    bool skillAimed = false;                   // the skill stick was off centre last frame
    bool dryPull = false;                      // the trigger was pulled on an empty magazine last frame
};

} // namespace hex
