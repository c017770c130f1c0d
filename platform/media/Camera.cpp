#include "platform/media/Camera.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/serial/Describe.h"
#include "platform/serial/SceneError.h"

namespace hex {
namespace {

// Critically damped spring toward `target` (Game Programming Gems 4, 1.10): the exponential
// decay is approximated by a rational function that stays stable for any step. It never
// overshoots: once past the target it stops there.
glm::vec2 smoothDamp(glm::vec2 current, glm::vec2 target, glm::vec2& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec2 change = current - target;
    const glm::vec2 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    glm::vec2 out = target + (change + temp) * decay;
    const glm::vec2 toTarget = target - current, past = out - target;
    if (toTarget.x * past.x + toTarget.y * past.y > 0.0f) {
        out = target;
        velocity = glm::vec2(0.0f);
    }
    return out;
}

float clampAxis(float c, float half, float lo, float hi) {
    if (hi - lo <= 2.0f * half) return (lo + hi) * 0.5f;
    return std::clamp(c, lo + half, hi - half);
}

} // namespace

const ComponentType& Camera::type() {
    static const DescribedType d = Describe<Camera>("Camera")
                                       .field("size", &Camera::size)
                                       .field("aspect", &Camera::aspect)
                                       .field("follow", &Camera::follow)
                                       .field("offset", &Camera::offset)
                                       .field("smoothTime", &Camera::smoothTime)
                                       .field("boundsMin", &Camera::boundsMin)
                                       .field("boundsMax", &Camera::boundsMax)
                                       .done();
    return d.type;
}

void Camera::Awake() {
    const std::string where = gameObject().path() + ": Camera.";
    if (!(size > 0.0f)) throw SceneError(where + "size: must be above 0, got " + std::to_string(size));
    if (!(aspect > 0.0f)) throw SceneError(where + "aspect: must be above 0, got " + std::to_string(aspect));
    if (!(smoothTime >= 0.0f))
        throw SceneError(where + "smoothTime: must be 0 or more, got " + std::to_string(smoothTime));
    if (!(boundsMax.x >= boundsMin.x && boundsMax.y >= boundsMin.y))
        throw SceneError(where + "boundsMax: lies below boundsMin on some axis");
}

glm::vec2 Camera::clampToBounds(glm::vec2 c) const {
    const glm::vec2 half = halfExtents();
    return {clampAxis(c.x, half.x, boundsMin.x, boundsMax.x),
            clampAxis(c.y, half.y, boundsMin.y, boundsMax.y)};
}

void Camera::Update() {
    step(scene().deltaTime());
}

void Camera::step(float dt) {
    glm::vec2 next = center();
    if (const GameObject* target = follow.get())
        next =
            smoothDamp(next, glm::vec2(target->transform().position()) + offset, velocity_, smoothTime, dt);
    const glm::vec2 held = clampToBounds(next);
    // Pressing against a bound must not wind up speed that would carry the view on later.
    if (held.x != next.x) velocity_.x = 0.0f;
    if (held.y != next.y) velocity_.y = 0.0f;
    moveTo(held);
}

void Camera::snapToTarget() {
    velocity_ = glm::vec2(0.0f);
    const GameObject* target = follow.get();
    moveTo(clampToBounds(target ? glm::vec2(target->transform().position()) + offset : center()));
}

glm::vec2 Camera::screenToWorld(glm::vec2 p, glm::vec2 screenSize) const {
    const glm::vec2 half = halfExtents();
    const glm::vec2 unit(p.x / screenSize.x, 1.0f - p.y / screenSize.y); // 0..1, y up
    return center() - half + unit * (2.0f * half);
}

glm::vec2 Camera::worldToScreen(glm::vec2 w, glm::vec2 screenSize) const {
    const glm::vec2 half = halfExtents();
    const glm::vec2 unit = (w - (center() - half)) / (2.0f * half);
    return {unit.x * screenSize.x, (1.0f - unit.y) * screenSize.y};
}

glm::vec2 Camera::center() const {
    return glm::vec2(transform().position());
}

void Camera::moveTo(glm::vec2 c) {
    const glm::vec3 p = transform().position();
    transform().setPosition({c.x, c.y, p.z});
}

} // namespace hex
