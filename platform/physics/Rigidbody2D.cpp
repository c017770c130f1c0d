#include "platform/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"
#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"

namespace hex {

Rigidbody2D::Rigidbody2D() {
    // Room for its colliders taken with the object (a pooled copy made ahead of play), not when
    // they first join the world in the middle of it.
    constexpr std::size_t kUsualColliders = 4;
    colliders_.reserve(kUsualColliders);
}

const ComponentType& Rigidbody2D::type() {
    static const DescribedType d =
        Describe<Rigidbody2D>("Rigidbody2D")
            .field("bodyType", &Rigidbody2D::bodyType)
            .field("gravityScale", &Rigidbody2D::gravityScale)
            .field("freezeRotation", &Rigidbody2D::freezeRotation)
            .field("freezePositionX", &Rigidbody2D::freezePositionX)
            .field("freezePositionY", &Rigidbody2D::freezePositionY)
            .fieldsOf(FieldTable{{
                checkedField<Rigidbody2D>(
                    "mass", &Rigidbody2D::mass, [](float m) { return m > 0.0f; },
                    "expected a number above 0"),
                checkedField<Rigidbody2D>(
                    "linearDamping", &Rigidbody2D::linearDamping, [](float c) { return c >= 0.0f; },
                    "expected a number of 0 or more"),
            }})
            .field("velocity", &Rigidbody2D::velocity)
            .done();
    return d.type;
}

BodyId Rigidbody2D::liveBody() {
    // Whatever is waiting joins too, so that a body spawned this frame has its colliders (and
    // its mass) before an impulse meets it.
    Physics2D::of(scene()).joinPending();
    return isActiveAndEnabled() ? body_ : 0;
}

glm::vec2 Rigidbody2D::getVelocity() const {
    return body_ ? Physics2D::of(scene()).world().velocity(body_) : velocity;
}

void Rigidbody2D::setVelocity(glm::vec2 v) {
    velocity = v;
    if (const BodyId id = liveBody()) {
        Physics2D::of(scene()).world().setVelocity(id, v);
        appliedVelocity_ = v;
        // Read back after the step, as the world keeps it (a frozen axis stays 0).
        Physics2D::of(scene()).pullAfterStep(*this);
    }
}

float Rigidbody2D::getAngularVelocity() const {
    return body_ ? glm::degrees(Physics2D::of(scene()).world().angularVelocity(body_)) : 0.0f;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (const BodyId id = liveBody())
        Physics2D::of(scene()).world().setAngularVelocity(id, glm::radians(degreesPerSecond));
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale = scale;
    if (const BodyId id = liveBody()) {
        Physics2D::of(scene()).world().setGravityScale(id, scale);
        appliedGravityScale_ = scale;
    }
}

void Rigidbody2D::setBodyType(BodyType2D type) {
    bodyType = type;
    if (body_ && type != appliedType_) Physics2D::of(scene()).rebuildBody(*this);
}

glm::vec2 Rigidbody2D::position() const {
    return body_ ? Physics2D::of(scene()).world().position(body_) : poseOf(transform()).position;
}

Pose2D Rigidbody2D::drawnPose(float progress) const {
    const Pose2D now = poseOf(transform());
    if (now != stepTo_) return now;
    const float t = std::clamp(progress, 0.0f, 1.0f);
    // The short way round: a body turning past a half turn must not spin back the long way.
    const float turn = std::remainder(stepTo_.angle - stepFrom_.angle, 2.0f * glm::pi<float>());
    return {stepFrom_.position + (stepTo_.position - stepFrom_.position) * t,
            stepTo_.angle - turn * (1.0f - t)};
}

void Rigidbody2D::AddForce(glm::vec2 force) {
    if (const BodyId id = liveBody()) Physics2D::of(scene()).world().addForce(id, force);
}

void Rigidbody2D::AddImpulse(glm::vec2 impulse) {
    if (const BodyId id = liveBody()) Physics2D::of(scene()).world().addImpulse(id, impulse);
}

void Rigidbody2D::MovePosition(glm::vec2 target) {
    if (const BodyId id = liveBody()) Physics2D::of(scene()).world().movePosition(id, target);
}

void Rigidbody2D::OnEnable() {
    // Back in play (from a pool): drawn where it stands, not along its last step before it left.
    stepFrom_ = stepTo_ = poseOf(transform());
    Physics2D::of(scene()).bodyEnabled(*this);
}
void Rigidbody2D::OnDisable() {
    // Leaving needs no physics: a body that never joined (no Physics2D) has nothing to take back.
    if (Physics2D* physics = scene().system<Physics2D>()) physics->bodyDisabled(*this);
}
void Rigidbody2D::OnDestroy() {
    // Leaving needs no physics: a body that never joined (no Physics2D) has nothing to take back.
    if (Physics2D* physics = scene().system<Physics2D>()) physics->bodyDestroyed(*this);
}

} // namespace hex
