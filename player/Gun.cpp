/*
 * Turns the sticks and the stat sheet's levels into pooled bullets, bombs and magic balls. Update
 * runs separate clocks for the aimed shot, the skill throw, the automatic throw and the magic
 * cast. Shoot(), TouzhiBoom() and CastMagic() spawn without testing a clock or the magazine, so
 * pacing rests with their callers. ReBullet() leaves the refill to a coroutine, with reBulleting
 * as the lock against a second one. Start() has to run before the first Update, since it sets the
 * magazine, the clocks and the ball pools.
 */
#include "player/Gun.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "effects/MuzzleFlash.h"
#include "foundation/ObjPoolNew.h"
#include "foundation/Required.h"
#include "platform/core/Transform.h"
#include "platform/media/AudioSource.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TouchStick.h"
#include "player/PlayerCtrl.h"
#include "player/RequiredParts.h"
#include "progression/Bullet.h"
#include "projectiles/MagicBall.h"
#include "projectiles/PlayerBullet.h"

namespace hex {
namespace {

// Compared with a squared length, so the stick fires from about 0.45 of its full travel (0.45² is
// 0.2025).
constexpr float kFireThreshold = 0.2f; // of x² + y² of the right stick
constexpr float kSideShotDegrees = 30.0f;
constexpr float kAutoThrowPeriod = 5.0f; // seconds per auto_boom level
constexpr Color kReadyColor{0.0f, 0.8461537f, 1.0f, 1.0f};
constexpr Color kCoolingColor{0.3106886f, 0.395994f, 0.4123989f, 1.0f};
// The reload bar's steps, one per physics step after the first.
constexpr std::array<float, 10> kReloadBar{0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};

glm::quat zTurn(float degrees) {
    return eulerDegrees(0.0f, 0.0f, degrees);
}

// Which stat-sheet level casts which ball kind: the fire ball burns through (300 a hit, flies
// on), the ice shard is the heavy blow that shatters (500, used up), the spark is the light
// one that passes through everything (100, flies on).
struct MagicLevel {
    // The member pointer lets Update and CastMagic read the levels through one table. `kind`
    // indexes both magicPools and kMagicKindTable, so it must stay within 0 to 2.
    int Bullet::*level;
    const char* name;
    int kind;
};
constexpr std::array<MagicLevel, 3> kMagicLevels{{
    {&Bullet::fire_ball_lv, "fire_ball_lv", 0},
    {&Bullet::ice_ball_lv, "ice_ball_lv", 1},
    {&Bullet::lightning_lv, "lightning_lv", 2},
}};
constexpr float kFullCircle = 360.0f;
constexpr float kUpToRight = -90.0f; // turns a ball's flight axis (up) onto the muzzle's aim (right)

} // namespace

Gun* Gun::instance = nullptr;

const ComponentType& Gun::type() {
    static const DescribedType d = Describe<Gun>("Gun")
                                       .field("cd", &Gun::cd)
                                       .field("bulletPool", &Gun::bulletPool)
                                       .field("firePoint", &Gun::firePoint)
                                       .field("ctrl", &Gun::ctrl)
                                       .field("bulletTimer", &Gun::bulletTimer)
                                       .field("bulletTimerMax", &Gun::bulletTimerMax)
                                       .field("boomPool", &Gun::boomPool)
                                       .field("power", &Gun::power)
                                       .field("boomTimer", &Gun::boomTimer)
                                       .field("boomCD", &Gun::boomCD)
                                       .field("image", &Gun::image)
                                       .field("rightCtrl", &Gun::rightCtrl)
                                       .field("rebulletUI", &Gun::rebulletUI)
                                       .field("reBulleting", &Gun::reBulleting)
                                       .field("autocd", &Gun::autocd)
                                       .field("bullet2", &Gun::bullet2)
                                       .fieldsOf(FieldTable{{checkedField<Gun>(
                                           "magicCD", &Gun::magicCD, [](float s) { return s > 0.0f; },
                                           "expected a number of seconds above 0")}})
                                       .field("skillCtrl", &Gun::skillCtrl)
                                       .field("throwSound", &Gun::throwSound)
                                       .field("lowAmmoSound", &Gun::lowAmmoSound)
                                       .field("emptySound", &Gun::emptySound)
                                       .fieldsOf(FieldTable{{checkedField<Gun>(
                                           "lowAmmo", &Gun::lowAmmo, [](int n) { return n >= 0; },
                                           "expected a number of shots of 0 or more")}})
                                       .op("Shoot", &Gun::Shoot)
                                       .op("ShootRandom", &Gun::ShootRandom)
                                       .op("ReBullet", &Gun::ReBullet)
                                       .op("TouzhiBoom", &Gun::TouzhiBoom)
                                       .op("MobileSkill", &Gun::MobileSkill)
                                       .op("CastMagic", &Gun::CastMagic)
                                       .done();
    return d.type;
}

void Gun::Awake() {
    required(bulletPool, *this, "bulletPool");
    required(firePoint, *this, "firePoint");
    required(ctrl, *this, "ctrl");
    required(boomPool, *this, "boomPool");
    required(image, *this, "image");
    required(rebulletUI, *this, "rebulletUI");
    required(bullet2, *this, "bullet2");
    requirePart(*this, GetComponent<AudioSource>() != nullptr,
                "an AudioSource (the reload sound) on the same object");
    // Set after the checks above, so code that goes through `instance` meets a gun whose
    // references have been checked.
    instance = this;
}

void Gun::OnDestroy() {
    // A gun that another has since replaced must not clear its successor's pointer.
    if (instance == this) instance = nullptr;
}

void Gun::Start() {
    timer = 0.0f;
    bulletTimer = bulletTimerMax;
    // Dates the last skill throw back by more than boomCD: with boomCD 5 this is -6, so at game
    // time 0 six seconds already count as passed.
    boomTimer = -1.0f - boomCD;
    magicTimer = time();
    // The pools are looked up once, here. A kind without a pool keeps a null entry, which
    // CastMagic reports only when that kind has a level.
    for (std::size_t kind = 0; kind < magicPools.size(); ++kind) {
        GameObject* holder = Find(kMagicKindTable[kind].pool);
        magicPools[kind] = Ref<ObjPoolNew>(holder ? holder->GetComponent<ObjPoolNew>() : nullptr);
    }
}

float Gun::throwCooldownFactor() const {
    return 1.0f + static_cast<float>(bullet2->boom_cd_add_lv) / 100.0f;
}

void Gun::Update() {
    // Stops at the first value of 0 or less, so waiting stores up no extra shots. With cd 0.2, a
    // timer of 0.01 and a frame of 0.016 it falls to -0.006, and the next shot sets it to 0.194.
    if (timer > 0.0f) timer -= deltaTime();

    const Input* input = scene().system<Input>();
    if (!input) throw std::logic_error(gameObject().path() + ": Gun: the scene has no Input system");
    const glm::vec2 v = input->stick(rightCtrl);
    const bool pulled = v.x * v.x + v.y * v.y > kFireThreshold;
    // Judged before this frame's shot: the shot that empties the magazine is no dry pull.
    const bool dry = pulled && bulletTimer < 1;
    // Sounds only on the change from last frame: holding the stick on an empty magazine gives one
    // sound, and letting go or a refill arms it again.
    if (dry && !dryPull) playIfSet(emptySound);
    dryPull = dry;
    if (pulled && bulletTimer >= 1 && timer <= 0.0f) {
        bulletTimer -= 1;
        timer = timer + cd; // the small overshoot carries over, so the rate holds at any frame length
        Shoot();
        // Compared after the shot is spent, and by equality, so the warning comes once on the way
        // down: with lowAmmo 3 it sounds on the shot that takes 4 to 3.
        if (bulletTimer == lowAmmo) playIfSet(lowAmmoSound);
    }

    Image& dial = *image;
    dial.setFillAmount((time() - boomTimer) / boomCD * throwCooldownFactor());
    const Color& wanted = dial.fillAmount() == 1.0f ? kReadyColor : kCoolingColor;
    if (dial.color != wanted) dial.color = wanted;

    const bool aimedNow = input->stick(skillCtrl) != glm::vec2(0.0f);
    // The throw comes on the first frame the stick reads exactly (0, 0) after being off centre.
    // PlayerCtrl::aim() keeps its last target point when the stick reads zero, so the gun does not
    // swing to a default before the bomb leaves.
    if (skillAimed && !aimedNow) MobileSkill();
    skillAimed = aimedNow;

    const int autoThrows = bullet2->auto_boom;
    // Two levels of auto_boom give a throw every 5 / 2 = 2.5 seconds. The test for at least 1
    // comes first and keeps the division from meeting 0. This clock is separate from boomTimer, so
    // automatic throws do not use up the skill's cooldown.
    if (autoThrows >= 1 && time() - autocd > kAutoThrowPeriod / static_cast<float>(autoThrows)) {
        autocd = time();
        TouzhiBoom();
    }

    const Bullet& sheet = *bullet2;
    const bool granted = std::any_of(kMagicLevels.begin(), kMagicLevels.end(),
                                     [&](const MagicLevel& m) { return sheet.*m.level > 0; });
    if (granted) {
        // The field's default is 0, so a scene that leaves magicCD out gets this far; without the
        // test the gun would cast every frame.
        if (magicCD <= 0.0f)
            throw std::logic_error(gameObject().path() +
                                   ": Gun.magicCD: must be above 0 once the stat sheet grants magic balls");
        // The clock also runs while no level is granted: with magicCD 4, a first level gained ten
        // seconds after Start casts at the next Update. Lateness is not carried over as it is for
        // aimed shots, so the gap is at least magicCD.
        if (time() - magicTimer >= magicCD) {
            magicTimer = time();
            CastMagic();
        }
    }
}

void Gun::spawnBullet(float turnDegrees, bool aimed) {
    const Transform& muzzle = firePoint->transform();
    // The turn multiplies from the left, so it is about the world's z axis, on top of whatever
    // rotation the muzzle has.
    GameObject* shot = bulletPool->SpawnObject(muzzle.position(), zTurn(turnDegrees) * muzzle.rotation());
    auto* flight = shot->GetComponent<PlayerBullet>();
    if (!flight)
        throw std::logic_error(gameObject().path() + ": Gun.bulletPool: the pool's copies (" + shot->name() +
                               ") carry no PlayerBullet");
    // Written on every shot, true or false, so a copy that is used again does not keep the flag of
    // an earlier shot.
    flight->needsound = aimed;
}

void Gun::Shoot() {
    // Left and right levels cancel out: 2 left and 1 right turn the bullet by 30 degrees, equal
    // levels leave it on the aim.
    spawnBullet(static_cast<float>(bullet2->bullet_left_lv - bullet2->bullet_right_lv) * kSideShotDegrees,
                true);
    if (auto* flash = firePoint->GetComponent<MuzzleFlash>()) flash->Flash();
    ctrl->GunForce();
}

void Gun::ShootRandom() {
    spawnBullet(static_cast<float>(random().range(0, 360)), false);
}

void Gun::ReBullet() {
    // Callers may ask again at will: PlayerCtrl does so every frame while standing with an empty
    // magazine.
    if (reBulleting) return;
    if (bulletTimer <= 0) {
        reBulleting = true;
        StartCoroutine(YanchiReBullet());
        return;
    }
    const int volleys = bullet2->qiangdoushu_lv;
    if (volleys < 1) return;
    // The volleys leave bulletTimer alone, so each has the same size: 2 levels with 5 shots left
    // fire 10 bullets. The reload then overwrites the count.
    for (int volley = 0; volley < volleys; ++volley)
        for (int shot = 0; shot < bulletTimer; ++shot)
            ShootRandom();
    // Raised before the coroutine starts, so that a further call in the meantime returns at the
    // top.
    reBulleting = true;
    StartCoroutine(YanchiReBullet());
}

Routine Gun::YanchiReBullet() {
    Slider& bar = *rebulletUI;
    bar.setValue(0.0f);
    bar.gameObject().SetActive(true);
    GetComponent<AudioSource>()->Play();
    // This wait and the ten in the loop make the eleven steps of a reload; the magazine is
    // refilled only after the last.
    co_await nextPhysicsStep();
    for (float value : kReloadBar) {
        bar.setValue(value);
        co_await nextPhysicsStep();
    }
    bar.setValue(1.0f);
    bar.gameObject().SetActive(false);
    // No wait may come between these two lines: an empty magazine with the lock already open would
    // let PlayerCtrl start another reload.
    reBulleting = false;
    bulletTimer = bulletTimerMax;
}

void Gun::TouzhiBoom() {
    const Transform& muzzle = firePoint->transform();
    GameObject* bomb = boomPool->SpawnObject(muzzle.position(), muzzle.rotation());
    auto* body = bomb->GetComponent<Rigidbody2D>();
    if (!body)
        throw std::logic_error(gameObject().path() + ": Gun.boomPool: the pool's copies (" + bomb->name() +
                               ") carry no Rigidbody2D");
    // Taken from the spawned bomb, which has the muzzle's rotation: aimed straight up, right is
    // (0, 1), and power 10 gives an impulse of (0, 10).
    const glm::vec3 right = bomb->transform().right();
    body->AddImpulse(glm::vec2(right.x, right.y) * power);
    playIfSet(throwSound);
}

void Gun::MobileSkill() {
    if (time() - boomTimer > boomCD * throwCooldownFactor()) {
        // Moves only when a bomb is thrown, so a request refused during the cooldown does not
        // lengthen the wait.
        boomTimer = time();
        TouzhiBoom();
    }
}

void Gun::CastMagic() {
    const Transform& muzzle = firePoint->transform();
    for (const MagicLevel& m : kMagicLevels) {
        const int balls = (*bullet2).*m.level;
        if (balls <= 0) continue;
        // Tested inside the loop, after the level: a missing pool stops the cast here, with the
        // balls of earlier kinds already in the air.
        ObjPoolNew* pool = magicPools[static_cast<std::size_t>(m.kind)].get();
        if (!pool)
            throw std::logic_error(gameObject().path() + ": Gun: " + m.name + " " + std::to_string(balls) +
                                   " casts balls from \"" +
                                   kMagicKindTable[static_cast<std::size_t>(m.kind)].pool +
                                   "\": needs an active object of that name carrying an ObjPoolNew");
        for (int ball = 0; ball < balls; ++ball) {
            // Three balls leave at 0, 120 and 240 degrees. The product acts from right to left:
            // the ball's up axis goes onto the muzzle's right, then the muzzle's rotation applies,
            // then the step round the circle.
            const float turn = kFullCircle * static_cast<float>(ball) / static_cast<float>(balls);
            pool->SpawnObject(muzzle.position(), zTurn(turn) * muzzle.rotation() * zTurn(kUpToRight));
        }
    }
}

} // namespace hex
