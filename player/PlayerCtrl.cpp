/*
 * Moves the witch from stick and keys, and aims her gun. Update turns input into a run direction,
 * a jump speed and an aim; FixedUpdate turns the speeds into a body movement. Two flags describe
 * the floor: onfloor refills jumps and marks a landing as already seen, while onfloorNow switches
 * gravity off. Two coroutines change them some physics steps late, so the flags can disagree for a
 * while. The gun and the sensors act on the same state through GunForce(), Jump() and speedY.
 */
#include "player/PlayerCtrl.h"

#include <cmath>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "foundation/FacingRule.h"
#include "foundation/Required.h"
#include "platform/media/AudioSource.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"
#include "platform/ui/TouchStick.h"
#include "player/Gun.h"
#include "player/RequiredParts.h"
#include "progression/Bullet.h"

namespace hex {
namespace {

constexpr float kJumpSpeed = 25.0f;
constexpr float kStickThreshold = 0.2f;
constexpr float kRayInset = 0.4f;
constexpr float kRayLength = 0.8f;
constexpr float kRecoilAngle = 120.0f;

const Input& inputOf(const Component& c) {
    const Input* input = c.scene().system<Input>();
    if (!input) throw std::logic_error(c.gameObject().path() + ": PlayerCtrl: the scene has no Input system");
    return *input;
}

} // namespace

const ComponentType& PlayerCtrl::type() {
    static const DescribedType d = Describe<PlayerCtrl>("PlayerCtrl")
                                       .field("playerSpeedX", &PlayerCtrl::playerSpeedX)
                                       .field("speedX", &PlayerCtrl::speedX)
                                       .field("speedMax", &PlayerCtrl::speedMax)
                                       .field("speedXishu", &PlayerCtrl::speedXishu)
                                       .field("speedY", &PlayerCtrl::speedY)
                                       .field("speedYMax", &PlayerCtrl::speedYMax)
                                       .field("speedYXishu", &PlayerCtrl::speedYXishu)
                                       .field("G", &PlayerCtrl::G)
                                       .field("JumpTimer", &PlayerCtrl::JumpTimer)
                                       .field("JumpTimerMax", &PlayerCtrl::JumpTimerMax)
                                       .field("onfloor", &PlayerCtrl::onfloor)
                                       .field("onfloorNow", &PlayerCtrl::onfloorNow)
                                       .field("playerSprite", &PlayerCtrl::playerSprite)
                                       .field("gun", &PlayerCtrl::gun)
                                       .field("gunPoint", &PlayerCtrl::gunPoint)
                                       .field("EXspeed", &PlayerCtrl::EXspeed)
                                       .field("leftCtrl", &PlayerCtrl::leftCtrl)
                                       .field("rightCtrl", &PlayerCtrl::rightCtrl)
                                       .field("skillCtrl", &PlayerCtrl::skillCtrl)
                                       .field("jumpSound", &PlayerCtrl::jumpSound)
                                       .field("landSound", &PlayerCtrl::landSound)
                                       .fieldsOf(FieldTable{{readOnlyField<PlayerCtrl, float>(
                                           "gunAngle", [](const PlayerCtrl& p) { return p.aimAngle(); })}})
                                       .op("Jump", &PlayerCtrl::Jump)
                                       .op("Jump2", &PlayerCtrl::Jump2)
                                       .op("GunForce", &PlayerCtrl::GunForce)
                                       .done();
    return d.type;
}

// Looks at the immediate parent only, and returns null for a root object or a parent without a
// controller. The sensors test for that in their Awake and dereference the result freely
// afterwards.
PlayerCtrl* PlayerCtrl::ofParent(const Component& sensor) {
    const Transform* parent = sensor.transform().parent();
    return parent ? parent->gameObject().GetComponent<PlayerCtrl>() : nullptr;
}

void PlayerCtrl::Awake() {
    required(playerSprite, *this, "playerSprite");
    required(gun, *this, "gun");
    required(gunPoint, *this, "gunPoint");
    requirePart(*this, GetComponent<Rigidbody2D>() != nullptr, "a Rigidbody2D on the same object");
    requirePart(*this, GetComponent<Bullet>() != nullptr, "the stat sheet (Bullet) on the same object");
    const SceneSettings& settings = scene().settings();
    requirePart(*this, settings.layerIndex("Floor") && settings.layerIndex("BulletFloor"),
                "the scene layers \"Floor\" and \"BulletFloor\" for its floor rays");
    // Built once, so the two rays of every frame need no layer lookup by name.
    floorMask = Physics2D::GetMask(scene(), {"Floor", "BulletFloor"});
}

void PlayerCtrl::Start() {
    // Both lines override what the scene gave: she starts without a run direction and with a full
    // jump count.
    playerSpeedX = 0;
    JumpTimer = JumpTimerMax;
}

void PlayerCtrl::Update() {
    const Input& input = inputOf(*this);

    // Level 0 puts 2 jumps in the count, level 1 puts 3. The level is read every frame, so one
    // gained during play counts from the next refill on the floor.
    const int jumps = GetComponent<Bullet>()->jump_air_lv + 2;
    JumpTimerMax = jumps;
    if (onfloor) {
        JumpTimer = jumps;
        Gun& g = *gunPoint;
        // An empty magazine reloads by itself only while she is on the floor; in the air it takes
        // a stomp.
        if (g.bulletTimer == 0) g.ReBullet();
    }

    readDirection(input);
    // Comes after the refill above, so a jump pressed while on the floor finds a full count.
    if (input.getKeyDown(Key::Space)) takeJump();
    castFloorRays();
    aim(input);
}

void PlayerCtrl::readDirection(const Input& input) {
    // Exactly ±0.2 leaves the direction as it was: a stick resting on the threshold does not
    // flicker. A stick nobody touches leaves the direction to a held A or D key; otherwise its
    // centred value would stop a keyboard run one frame after the key went down.
    const glm::vec2 stick = input.stick(leftCtrl);
    const bool keysSteer = stick == glm::vec2(0.0f) && (input.getKey(Key::A) || input.getKey(Key::D));
    const float x = stick.x;
    if (x > kStickThreshold) playerSpeedX = 1;
    if (x > -kStickThreshold && x < kStickThreshold && !keysSteer) playerSpeedX = 0;
    if (x < -kStickThreshold) playerSpeedX = -1;

    // Key edges come after the stick and so win for this frame; a stick past the threshold takes
    // over again on the next.
    if (input.getKeyDown(Key::A)) playerSpeedX = -1;
    if (input.getKeyDown(Key::D)) playerSpeedX = 1;
    // Falls back to the other key if it is still down: hold D, press A, let go of A, and the
    // direction goes 1, -1, 1.
    if (input.getKeyUp(Key::A)) playerSpeedX = input.getKey(Key::D) ? 1 : 0;
    if (input.getKeyUp(Key::D)) playerSpeedX = input.getKey(Key::A) ? -1 : 0;
}

void PlayerCtrl::takeJump() {
    if (JumpTimer < 1) return;
    speedY = kJumpSpeed;
    // Besides the jump speed, this clears onfloorNow; while that flag is set FixedUpdate applies
    // no gravity, and the rise would not slow down.
    StartCoroutine(JumpYanchi());
    JumpTimer -= 1;
    playIfSet(jumpSound);
}

void PlayerCtrl::Jump(float h) {
    speedY = h;
    StartCoroutine(JumpYanchi());
}

void PlayerCtrl::Jump2() {
    takeJump();
}

void PlayerCtrl::castFloorRays() {
    const glm::vec3 p = transform().position();
    const glm::vec2 down(0.0f, -1.0f);
    // One ray on each side of the centre, so a witch with one side past a ledge still counts as
    // standing. The second is cast only when the first misses.
    const bool hit = Physics2D::Raycast(scene(), {p.x - kRayInset, p.y}, down, kRayLength, floorMask) ||
                     Physics2D::Raycast(scene(), {p.x + kRayInset, p.y}, down, kRayLength, floorMask);
    // The latch makes a landing happen once: while onfloor holds, further hits start neither the
    // sound nor the coroutine.
    if (hit && !onfloor) {
        onfloor = true;
        if (airborne) playIfSet(landSound);
        StartCoroutine(OnfloorYAnchi());
    }
    // A landing needs a frame off the floor before it: a witch who starts standing has not
    // landed, nor one whose rays find the floor again while the latch still holds.
    airborne = !hit;
    // Started again every frame off the floor until one of them clears the latch.
    if (!hit && onfloor) StartCoroutine(JumpYanchi());
}

void PlayerCtrl::aim(const Input& input) {
    const glm::vec3 p = transform().position();
    const glm::vec2 right = input.stick(rightCtrl);
    // The stick becomes a world point beside her: at (3, 2) with the stick at (0, 1) the target is
    // (3, 3). A centred stick leaves the target as it was.
    if (right != glm::vec2(0.0f)) ms = {p.x + right.x, p.y + right.y, p.z};
    const glm::vec2 skill = input.stick(skillCtrl);
    // Read second, so the skill stick decides the aim when both sticks are held.
    if (skill != glm::vec2(0.0f)) ms = {p.x + skill.x, p.y + skill.y, p.z};

    const glm::vec3 offset = ms - p;
    const float length = glm::length(offset);
    // A target on her own position has no direction; the test avoids dividing by zero.
    const glm::vec3 d = length > 0.0f ? offset / length : glm::vec3(0.0f);
    gunAngle = facingDegrees(glm::vec2(d.x, d.y), ms.x > p.x);

    // A target of exactly the world origin leaves the gun's rotation alone, though the sprite
    // below still follows gunAngle.
    if (ms != glm::vec3(0.0f)) gun->transform().setRotation(eulerDegrees(0.0f, 0.0f, gunAngle));
    // A half turn about y mirrors the sprite to face right.
    playerSprite->transform().setRotation(gunAngle < 0.0f ? glm::quat(0.0f, 0.0f, 1.0f, 0.0f)
                                                          : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void PlayerCtrl::GunForce() {
    // Only a fall is stopped, and only past 120 on either side: at gunAngle 130 a speedY of -8
    // becomes 0, at 90 it stays -8, and a rise is kept in both cases.
    if ((gunAngle > kRecoilAngle || gunAngle < -kRecoilAngle) && speedY < 0.0f) speedY = 0.0f;
}

void PlayerCtrl::FixedUpdate() {
    // Division alone would never reach zero, so a remainder of 0.1 or less is dropped. A push of
    // length 6 goes to 5, then about 4.17.
    if (glm::length(EXspeed) > 0.1f)
        EXspeed /= 1.2f;
    else
        EXspeed = glm::vec3(0.0f);

    // The speed changes by 1 per physics step, so a run builds up and dies away. With no direction
    // a speedX of 3 goes 2, 1, 0; it has to be a whole number to come to rest at exactly 0.
    switch (playerSpeedX) {
    case -1:
        if (speedX > -speedMax) speedX -= 1.0f;
        break;
    case 1:
        if (speedX < speedMax) speedX += 1.0f;
        break;
    case 0:
        if (speedX < 0.0f) speedX += 1.0f;
        if (speedX > 0.0f) speedX -= 1.0f;
        break;
    default:
        break;
    }

    if (onfloorNow) {
        // Only downward speed is removed, so a jump speed set while standing still lifts her.
        if (speedY < 0.0f) speedY = 0.0f;
    } else if (speedY > speedYMax) {
        // speedYMax is the lower limit of the fall, so a negative number: with -20 and G 1.5, a
        // speedY of -19 goes to -20.5 and is held at -20.
        speedY -= G;
        if (speedY < speedYMax) speedY = speedYMax;
    }

    // Scales the run alone, not EXspeed or the vertical speed: witch_speed_add_lv 20 gives k =
    // 1.2.
    const float k = 1.0f + 0.01f * static_cast<float>(GetComponent<Bullet>()->witch_speed_add_lv);
    const glm::vec2 velocity(speedX * speedXishu * k + EXspeed.x, speedY * speedYXishu + EXspeed.y);
    const glm::vec3 p = transform().position();
    // MovePosition takes a target point, not a speed, hence the position plus one step's travel.
    GetComponent<Rigidbody2D>()->MovePosition(glm::vec2(p.x, p.y) + velocity * fixedDeltaTime());
}

// Until the three steps are over, gravity and the downward speed stay in force, so she can close
// the gap between where the rays first met the floor and where she stands.
Routine PlayerCtrl::OnfloorYAnchi() {
    for (int i = 0; i < 3; ++i)
        co_await nextPhysicsStep();
    onfloorNow = true;
}

// onfloor stays set for eight steps after take-off; cleared at once, it would let rays that still
// reach the floor count as a new landing.
Routine PlayerCtrl::JumpYanchi() {
    onfloorNow = false;
    for (int i = 0; i < 8; ++i)
        co_await nextPhysicsStep();
    onfloor = false;
    // Cleared a second time because a landing coroutine begun just before the jump may have set it
    // during the wait.
    onfloorNow = false;
}

} // namespace hex
