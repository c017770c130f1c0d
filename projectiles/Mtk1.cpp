/*
 * Carries a thrown bomb through one strike per activation and back to its pool. OnEnable restores
 * what the last strike changed and starts Yanchi, which runs the fall, the stop and the blast on a
 * clock; contacts with enemies are charged from `damage`, worked out beforehand from the stat
 * sheet. Activation can come before Start has found that sheet, so both of them take the strike
 * values, OnEnable only when the sheet is at hand.
 */
#include "projectiles/Mtk1.h"

#include "enemies/Enemy.h"
#include "foundation/ContactOwner.h"
#include "foundation/NamedComponent.h"
#include "foundation/ObjPoolNew.h"
#include "foundation/Required.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/serial/Describe.h"
#include "player/RequiredParts.h"
#include "progression/Bullet.h"

namespace hex {
namespace {

constexpr float kFallSeconds = 1.0f;
constexpr float kAreaOpenSeconds = 0.1f;
constexpr float kBlastAfterSeconds = 0.3f; // the blast stays shown after the area closes
constexpr float kHitFactor = -6.0f;        // of `damage`, added to an enemy's heal

} // namespace

const ComponentType& Mtk1::type() {
    static const DescribedType d = Describe<Mtk1>("Mtk1")
                                       .field("fx", &Mtk1::fx)
                                       .field("trigger", &Mtk1::trigger)
                                       .field("bullet", &Mtk1::bullet)
                                       .field("pic", &Mtk1::pic)
                                       .field("pool", &Mtk1::pool)
                                       .field("pool2", &Mtk1::pool2)
                                       .field("damage", &Mtk1::damage)
                                       .field("bullet2", &Mtk1::bullet2)
                                       .done();
    return d.type;
}

void Mtk1::Awake() {
    required(fx, *this, "fx");
    required(trigger, *this, "trigger");
    required(pic, *this, "pic");
    requirePart(*this, GetComponent<Rigidbody2D>() != nullptr, "a Rigidbody2D on the same object");
}

void Mtk1::Start() {
    pool = Ref<ObjPoolNew>(&namedComponent<ObjPoolNew>(*this, "MtkPool", "pool"));
    pool2 = Ref<ObjPoolNew>(&namedComponent<ObjPoolNew>(*this, "MtkPool2", "pool2"));
    bullet2 = Ref<Bullet>(&namedComponent<Bullet>(*this, "Player", "bullet2"));
    takeStrikeValues();
}

// Needs `bullet2` set: Start sets it just before the call and OnEnable tests it. The casts keep
// the division fractional: boom_attack_lv 50 and attack 4 give (0.5 + 1) × 4 = 6. The scale is
// set, not multiplied in, so repeated activations do not compound it.
void Mtk1::takeStrikeValues() {
    const Bullet& sheet = *bullet2;
    damage = (static_cast<float>(sheet.boom_attack_lv) / 100.0f + 1.0f) * static_cast<float>(sheet.attack);
    const float k = static_cast<float>(sheet.boom_range_add_lv) / 100.0f + 1.0f;
    transform().setLocalScale(glm::vec3(k));
}

void Mtk1::OnEnable() {
    required(pic, *this, "pic").SetActive(true);
    // The first activation comes at the shell's creation, before its set-up has found the sheet.
    if (bullet2) takeStrikeValues();
    // Detonation leaves gravity at 0; without this a reused shell would not fall.
    GetComponent<Rigidbody2D>()->setGravityScale(1.0f);
    StartCoroutine(Yanchi());
}

Routine Mtk1::Yanchi() {
    co_await seconds(kFallSeconds);
    auto& body = *GetComponent<Rigidbody2D>();
    required(fx, *this, "fx").SetActive(true);
    // Both gravity and velocity must go: without the first the shell would start falling again,
    // without the second it would drift on.
    body.setGravityScale(0.0f);
    body.setAngularVelocity(0.0f);
    body.setVelocity(glm::vec2(0.0f));
    required(pic, *this, "pic").SetActive(false);
    co_await nextPhysicsStep();

    ObjPoolNew& blasts = required(pool2, *this, "pool2");
    blasts.SpawnObject(transform().position(), transform().rotation());
    required(trigger, *this, "trigger").SetActive(true);
    co_await seconds(kAreaOpenSeconds);

    blasts.SpawnObject(transform().position(), transform().rotation());
    required(trigger, *this, "trigger").SetActive(false);
    co_await seconds(kBlastAfterSeconds);

    required(fx, *this, "fx").SetActive(false);
    required(pool, *this, "pool").ReturnObject(gameObject());
}

void Mtk1::OnTriggerEnter2D(Collider2D& other) {
    if (!other.gameObject().compareTag("Enemy")) return;
    // The factor is negative, so adding it lowers heal: with `damage` 4, 4 × -6 = -24 takes an
    // enemy from 100 to 76.
    if (Enemy* enemy = contactOwner<Enemy>(other)) enemy->heal = enemy->heal + damage * kHitFactor;
}

} // namespace hex
