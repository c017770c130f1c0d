// The kind step of Enemy: what each kind does every frame after its death check.
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "enemies/Enemy.h"
#include "platform/core/Transform.h"
#include "platform/media/Animator.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerCtrl.h"

namespace hex {
namespace {

constexpr float kProbeOffset = 0.4f;        // probe points either side of the enemy's position
constexpr float kProbeDown = 1.6f;          // no floor this far below a probe: an edge
constexpr float kProbeSide = 1.4f;          // a floor tile this close beside a probe: a wall
constexpr float kWalkerClimb = 2.0f;        // kind 1 chases unless the player is more than this above
constexpr float kLungerClimb = 5.0f;        // kind 10 chases unless the player is more than this above
constexpr float kBlinkDistance = 30.0f;     // kind 10 blinks to a grounded player farther than this
constexpr float kLungeDistance = 6.0f;      // and lunges at one nearer than this
constexpr float kColumnHalfWidth = 3.0f;    // kind 8 fires at a player this close sideways
constexpr float kColumnHeight = 25.0f;      // and less than this above it
constexpr float kJumpClimb = 2.0f;          // kind 4 jumps unless the player is more than this above
constexpr float kJumpImpulse = 16.0f;       // both components of the jump impulse
constexpr float kBlastRangeSquared = 14.0f; // kind 9 blows up nearer than this (squared, in x and y)

} // namespace

void Enemy::kindStep() {
    switch (kind) {
    case 0:
        dischargeCheck();
        break;
    case 1:
        walkerStep();
        break;
    case 2:
    case 3:
        shooterStep();
        break;
    case 4:
        jumperStep();
        break;
    case 6:
        crawlerStep();
        break;
    case 7:
    case 11:
        facePlayer();
        break;
    case 8:
        columnShooterStep();
        break;
    case 9:
        facePlayer();
        bomberStep();
        break;
    case 10:
        lungerStep();
        break;
    default: // kind 5 moves by its agent alone
        break;
    }
}

void Enemy::dischargeCheck() {
    if (!lightninging && heal < xuniheal) {
        lightninging = true;
        StartCoroutine(Fangdian());
    }
}

void Enemy::turnPicture(bool facingRight) {
    // The pictures are drawn facing left; a half turn about y mirrors them to face right.
    pic->transform().setRotation(facingRight ? eulerDegrees(0.0f, 180.0f, 0.0f)
                                             : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void Enemy::patrol() {
    Scene& world = scene();
    const LayerMask floors = Physics2D::GetMask(world, {"Floor", "BulletFloor"});
    const glm::vec3 at = transform().position();
    // A side's probes are cast only when the walker heads that way: they decide nothing else,
    // and in a crowd each ray costs as much as a walker's whole step.
    const auto blocked = [&](float side) {
        const glm::vec2 probe{at.x + side * kProbeOffset, at.y};
        return static_cast<bool>(Physics2D::Raycast(world, probe, {side, 0}, kProbeSide, floors)) ||
               !Physics2D::Raycast(world, probe, {0, -1}, kProbeDown, floors);
    };
    if (leftSelf && blocked(-1.0f)) {
        leftSelf = false;
        turnPicture(true);
    }
    // Checked after the left side has had its say: boxed in, the walker turns twice and ends left.
    if (!leftSelf && blocked(1.0f)) {
        leftSelf = true;
        turnPicture(false);
    }
    const float step = speed * deltaTime();
    transform().setPosition({leftSelf ? at.x - step : at.x + step, at.y, at.z});
}

void Enemy::chase() {
    const glm::vec3 at = transform().position();
    const float step = speed * deltaTime();
    if (player->transform().position().x > at.x) {
        transform().setPosition({at.x + step, at.y, at.z});
        leftSelf = false;
    } else {
        transform().setPosition({at.x - step, at.y, at.z});
        leftSelf = true;
    }
}

void Enemy::walkerStep() {
    if (player->transform().position().y > transform().position().y + kWalkerClimb)
        patrol();
    else
        chase();
}

void Enemy::lungerStep() {
    const glm::vec3 target = player->transform().position();
    const glm::vec3 at = transform().position();
    if (target.y > at.y + kLungerClimb) {
        patrol(); // even while a blink or a lunge is under way
        return;
    }
    if (!atking && !shanshuoing) {
        animator().SetBool("Run", true);
        chase();
    }
    if (shanshuoing) return;
    const float distance = glm::distance(target, transform().position());
    if (playerCtrl->onfloor && distance > kBlinkDistance) {
        animator().SetBool("Run", false);
        shanshuoing = true;
        StartCoroutine(YanchiAtk());
    }
    if (shanshuoing || atking) return;
    if (distance < kLungeDistance) {
        atking = true;
        StartCoroutine(YanchiAtk2());
    }
}

void Enemy::shooterStep() {
    if (playerinAttack && time() - timeOld >= cd) {
        Shoot();
        timeOld = time();
    }
}

void Enemy::columnShooterStep() {
    const glm::vec3 target = player->transform().position();
    const glm::vec3 at = transform().position();
    if (std::fabs(target.x - at.x) < kColumnHalfWidth && target.y - at.y < kColumnHeight &&
        time() - timeOld > cd) {
        timeOld = time();
        Shoot();
    }
}

void Enemy::jumperStep() {
    const glm::vec3 target = player->transform().position();
    const glm::vec3 at = transform().position();
    if (target.y > at.y + kJumpClimb || time() - timeOld < cd) return;
    Rigidbody2D& body = *GetComponent<Rigidbody2D>();
    const bool right = target.x > at.x;
    if (right) {
        body.AddImpulse({kJumpImpulse, kJumpImpulse});
    } else {
        body.AddImpulse({-kJumpImpulse, kJumpImpulse});
        StartCoroutine(JumpAnim());
    }
    // It faces the way it jumps, every jump.
    leftSelf = !right;
    turnPicture(right);
    timeOld = time();
}

void Enemy::crawlerStep() {
    const glm::vec3 step = transform().up() * (speed * deltaTime());
    transform().setPosition(transform().position() + (leftSelf ? step : -step));
}

void Enemy::facePlayer() {
    SpriteRenderer& sprite = *pic->GetComponent<SpriteRenderer>();
    const bool right = player->transform().position().x > transform().position().x;
    if (sprite.flipX != right) sprite.flipX = right;
}

void Enemy::bomberStep() {
    const glm::vec3 target = player->transform().position();
    const glm::vec3 at = transform().position();
    const float dx = target.x - at.x;
    const float dy = target.y - at.y;
    if (alive && dx * dx + dy * dy < kBlastRangeSquared) {
        alive = false;
        BoomSelf();
    }
}

} // namespace hex
