// Enemy's timed sequences and the small operations the kind step and repeating calls use.
#include <stdexcept>

#include <glm/geometric.hpp>

#include "enemies/Enemy.h"
#include "foundation/ObjPoolNew.h"
#include "foundation/Required.h"
#include "platform/media/Animator.h"
#include "platform/physics/Rigidbody2D.h"

namespace hex {
namespace {

constexpr float kAnchorDelay = 0.23f;      // real seconds: the pool has placed the enemy by then
constexpr int kHoverPasses = 1800;         // the hover ends after these passes (about 5.75 hours)
constexpr int kHoverSamples = 100;         // curve samples per pass, at 0, 0.01, ... 0.99
constexpr float kHoverHeight = 10.0f;      // world units per unit of the curve
constexpr float kHoverSampleTime = 0.115f; // real seconds per sample: 11.5 s per pass
constexpr float kDischargeDelay = 0.5f;    // after the hit
constexpr float kDischargeTime = 2.0f;     // the lightning shows this long
constexpr float kJumpFlagTime = 0.3f;
constexpr float kBlinkWaitMin = 0.1f; // each of the two blink waits, uniform in [min, max]
constexpr float kBlinkWaitMax = 1.0f;
constexpr float kBlinkOffset = 5.0f;  // beside the player, either side
constexpr float kLungeWaitMin = 0.3f; // before the lunge, uniform in [min, max]
constexpr float kLungeWaitMax = 1.3f;
constexpr float kLungeSwing = 0.333f; // the attack pose before and after the dash
constexpr float kLungeDash = 7.0f;    // one jump along the enemy's right axis
constexpr float kFuseStep = 0.2f;     // the self-destruct: freeze after one, blow after two

} // namespace

void Enemy::Shoot() {
    GameObject& holder = required(bulletPool, *this, "bulletPool");
    auto* bullets = holder.GetComponent<ObjPoolNew>();
    if (!bullets)
        throw std::logic_error(gameObject().path() + ": Enemy.bulletPool: " + holder.path() +
                               " carries no ObjPoolNew");
    bullets->SpawnObject(transform().position(), transform().rotation());
}

void Enemy::BoomSelf() {
    animator().SetBool("Boom", true);
    StartCoroutine(YanchiBoom());
}

void Enemy::WoniuFanxiang() {
    leftSelf = !leftSelf;
}

void Enemy::MovetoPlayerByFly() {
    const glm::vec3 at = transform().position();
    const glm::vec3 offset = required(player, *this, "player").transform().position() - at;
    const float length = glm::length(offset);
    const glm::vec3 direction = length > 0.0f ? offset / length : glm::vec3(0.0f);
    transform().setPosition(at + direction * speed);
}

Routine Enemy::YanchiOld() {
    co_await realSeconds(kAnchorDelay);
    OldPos = transform().position();
    if (kind == 0) StartCoroutine(CurveMove());
}

Routine Enemy::CurveMove() {
    for (int pass = 0; pass < kHoverPasses; ++pass)
        for (int i = 0; i < kHoverSamples; ++i) {
            const float height = kHoverHeight * curve.Evaluate(static_cast<float>(i) / kHoverSamples);
            transform().setPosition({OldPos.x, OldPos.y + height, OldPos.z});
            co_await realSeconds(kHoverSampleTime);
        }
}

Routine Enemy::Fangdian() {
    co_await seconds(kDischargeDelay);
    show(lightning, "lightning", true);
    show(hit, "hit", true);
    co_await seconds(kDischargeTime);
    show(lightning, "lightning", false);
    show(hit, "hit", false);
    lightninging = false;
    xuniheal = heal;
}

Routine Enemy::JumpAnim() {
    animator().SetBool("Jump", true);
    co_await seconds(kJumpFlagTime);
    animator().SetBool("Jump", false);
}

Routine Enemy::YanchiAtk() {
    co_await seconds(random().range(kBlinkWaitMin, kBlinkWaitMax));
    const float side = random().range(0, 2) == 0 ? kBlinkOffset : -kBlinkOffset;
    transform().setPosition(player->transform().position() + glm::vec3(side, 0.0f, 0.0f));
    co_await seconds(random().range(kBlinkWaitMin, kBlinkWaitMax));
    animator().SetBool("Run", true);
    shanshuoing = false;
}

Routine Enemy::YanchiAtk2() {
    co_await seconds(random().range(kLungeWaitMin, kLungeWaitMax));
    animator().SetBool("Attack", true);
    animator().SetBool("Run", false);
    co_await seconds(kLungeSwing);
    const glm::vec3 dash = transform().right() * kLungeDash;
    transform().setPosition(transform().position() + (leftSelf ? -dash : dash));
    co_await nextPhysicsStep();
    animator().SetBool("Attack", false);
    co_await seconds(kLungeSwing);
    atking = false;
}

Routine Enemy::YanchiBoom() {
    co_await seconds(kFuseStep);
    auto* body = GetComponent<Rigidbody2D>();
    if (!body)
        throw std::logic_error(gameObject().path() +
                               ": Enemy needs a Rigidbody2D on the same object to blow up");
    body->freezePositionX = true;
    body->freezePositionY = true;
    body->freezeRotation = false;
    co_await seconds(kFuseStep);
    heal = 0.0f;
}

} // namespace hex
