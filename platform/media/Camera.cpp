/*
 * Eases a view toward a target, holds it inside bounds and lays a shake on top. Each Update runs
 * step, which takes last frame's shake off the position, gets a goal from aimAt, damps toward it,
 * clamps, adds the new shake and clamps again. The position lives in the object's transform, so
 * shaken_ must match what was last added there. snapToTarget, run at start, sets the height and
 * target x that aimAt compares against.
 */
#include "platform/media/Camera.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/ExactMath.h"
#include "platform/core/Scene.h"
#include "platform/serial/Describe.h"
#include "platform/serial/SceneError.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widget.h"

namespace hex {
namespace {

// Critically damped spring toward `target` (Game Programming Gems 4, 1.10): the exponential
// decay is approximated by a rational function that stays stable for any step. It never
// overshoots: once past the target it stops there.
glm::vec2 smoothDamp(glm::vec2 current, glm::vec2 target, glm::vec2& velocity, float smoothTime, float dt) {
    // Keeps omega finite. A smoothTime of 0 gives omega 20000, and from rest one step of 1/60 s
    // leaves less than a ten-thousandth of the gap.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec2 change = current - target;
    const glm::vec2 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    glm::vec2 out = target + (change + temp) * decay;
    const glm::vec2 toTarget = target - current, past = out - target;
    // Positive when the result lies beyond the target as seen from the start: going from 0 to 10,
    // a result of 10.2 gives 10 * 0.2 = 2, so it stops at 10 with no speed left.
    if (toTarget.x * past.x + toTarget.y * past.y > 0.0f) {
        out = target;
        velocity = glm::vec2(0.0f);
    }
    return out;
}

// Sideways moves shorter than this in a frame (a body settling on the floor) do not turn the
// look-ahead around.
constexpr float kTurnDistance = 1e-3f;
// Radians per second of the shake's wobble on each axis: quick enough to read as a jolt, not a
// sway, and unequal so the view does not trace a line.
constexpr float kWobbleX = 47.0f, kWobbleY = 59.0f;

// Holds a centre so that a view reaching `half` to each side stays within lo..hi. With half 8, a
// level 0..20 allows 8..12. A level 0..10 would hand std::clamp the limits 8 and 2, which is
// undefined, so its middle, 5, is used.
float clampAxis(float c, float half, float lo, float hi) {
    if (hi - lo <= 2.0f * half) return (lo + hi) * 0.5f;
    return std::clamp(c, lo + half, hi - half);
}

// Screen pixels the shown touch controls under `t` cover from the left and the right edge.
void coverFromEdges(const Canvas& canvas, const Transform& t, glm::vec2& strips) {
    const GameObject& o = t.gameObject();
    // Leaving here skips the children as well, so a hidden parent hides its whole subtree from the
    // count.
    if (!o.activeInHierarchy() || hiddenTouchControl(o, canvas)) return;
    for (const auto& component : o.components()) {
        if (!component->componentType().isA(Widget::type())) continue;
        const auto& widget = static_cast<const Widget&>(*component);
        if (!widget.touchControl) continue;
        const UiRect r = widget.screenRect();
        const float width = canvas.screenSize.x;
        // The centre picks the side and the control's inner edge sets the strip: on a screen 1000
        // pixels wide, a control at 50..250 makes the left strip 250, and one at 800..950 makes
        // the right strip 200.
        if (r.center().x < width * 0.5f)
            strips.x = std::max(strips.x, r.max.x);
        else
            strips.y = std::max(strips.y, width - r.min.x);
    }
    for (const Transform* child : t.children())
        coverFromEdges(canvas, *child, strips);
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
                                       .field("deadZone", &Camera::deadZone)
                                       .field("lookAhead", &Camera::lookAhead)
                                       .field("facing", &Camera::facing)
                                       .field("facingAxis", &Camera::facingAxis)
                                       .field("shakeScale", &Camera::shakeScale)
                                       .field("flashScale", &Camera::flashScale)
                                       .field("thumbs", &Camera::thumbs)
                                       .op("Shake", &Camera::Shake)
                                       .done();
    return d.type;
}

void Camera::Awake() {
    const std::string where = gameObject().path() + ": Camera.";
    // Written as a negated test so that NaN fails too; `size <= 0` would let it through. The
    // checks below do the same.
    if (!(size > 0.0f)) throw SceneError(where + "size: must be above 0, got " + std::to_string(size));
    if (!(aspect > 0.0f)) throw SceneError(where + "aspect: must be above 0, got " + std::to_string(aspect));
    if (!(smoothTime >= 0.0f))
        throw SceneError(where + "smoothTime: must be 0 or more, got " + std::to_string(smoothTime));
    if (!(boundsMax.x >= boundsMin.x && boundsMax.y >= boundsMin.y))
        throw SceneError(where + "boundsMax: lies below boundsMin on some axis");
    const auto atLeastZero = [&](const char* field, float value) {
        if (!(value >= 0.0f))
            throw SceneError(where + field + ": must be 0 or more, got " + std::to_string(value));
    };
    atLeastZero("deadZone", deadZone);
    atLeastZero("lookAhead", lookAhead);
    atLeastZero("shakeScale", shakeScale);
    if (!(flashScale >= 0.0f && flashScale <= 1.0f))
        throw SceneError(where + "flashScale: must lie in 0..1, got " + std::to_string(flashScale));
    if (facingAxis == glm::vec2(0.0f)) throw SceneError(where + "facingAxis: must not be [0, 0]");
}

glm::vec2 Camera::thumbStrips() const {
    const Canvas* canvas = thumbs.get();
    if (!canvas || !canvas->isActiveAndEnabled() || !canvas->touchControlsShown) return glm::vec2(0.0f);
    glm::vec2 pixels(0.0f);
    coverFromEdges(*canvas, canvas->transform(), pixels);
    // Never more than the whole view: controls wider than the screen would invert the bounds.
    const float perPixel = 2.0f * halfExtents().x / canvas->screenSize.x;
    // A view 16 units wide on 800 pixels has 0.02 units per pixel, so a strip of 200 pixels
    // becomes 4 units, and one of 500 is cut from 10 to 8.
    return glm::min(pixels * perPixel, glm::vec2(halfExtents().x));
}

glm::vec2 Camera::clampToBounds(glm::vec2 c) const {
    const glm::vec2 half = halfExtents();
    const glm::vec2 strips = thumbStrips();
    // The bounds widen instead of the view shrinking: with a left strip of 2 and a level starting
    // at 0, the view may start at -2, which puts the level's edge beside the control. strips.y is
    // the right edge, not a height.
    return {clampAxis(c.x, half.x, boundsMin.x - strips.x, boundsMax.x + strips.y),
            clampAxis(c.y, half.y, boundsMin.y, boundsMax.y)};
}

void Camera::Update() {
    step(scene().deltaTime());
}

void Camera::step(float dt) {
    // Easing from the shaken position would feed the wobble into the spring.
    const glm::vec2 rest = center() - shaken_;
    glm::vec2 next = rest;
    if (const GameObject* target = follow.get())
        next = smoothDamp(rest, aimAt(*target), velocity_, smoothTime, dt);
    const glm::vec2 held = clampToBounds(next);
    // Pressing against a bound must not wind up speed that would carry the view on later.
    if (held.x != next.x) velocity_.x = 0.0f;
    if (held.y != next.y) velocity_.y = 0.0f;
    const glm::vec2 shaken = clampToBounds(held + shakeOffset(dt));
    // The difference is taken after clamping, so next frame's subtraction gives `held` back. When
    // a bound swallows the whole offset, this is 0.
    shaken_ = shaken - held;
    moveTo(shaken);
}

void Camera::snapToTarget() {
    velocity_ = shaken_ = glm::vec2(0.0f);
    const GameObject* target = follow.get();
    if (!target) {
        moveTo(clampToBounds(center()));
        return;
    }
    const glm::vec2 p = glm::vec2(target->transform().position()) + offset;
    // Both must be set before aimAt runs: the target then sits in the middle of the dead zone, and
    // a jump to a new place does not read as a sideways move.
    aimY_ = p.y;
    lastTargetX_ = p.x;
    moveTo(clampToBounds(aimAt(*target)));
}

glm::vec2 Camera::aimAt(const GameObject& target) {
    const glm::vec2 p = glm::vec2(target.transform().position()) + offset;
    // With aimY_ at 5 and a dead zone of 1, a target at 5.8 changes nothing, while one at 6.5
    // drags the aim to 5.5 and so sits on the band's edge.
    if (p.y > aimY_ + deadZone)
        aimY_ = p.y - deadZone;
    else if (p.y < aimY_ - deadZone)
        aimY_ = p.y + deadZone;
    if (const GameObject* looks = facing.get()) {
        const Transform& t = looks->transform();
        // The world x of facingAxis. For [0, 1] on an object turned a quarter clockwise, up().x is
        // positive, so it looks right.
        const float sideways = t.right().x * facingAxis.x + t.up().x * facingAxis.y;
        if (std::abs(sideways) >= kTurnDistance) ahead_ = sideways > 0.0f ? 1.0f : -1.0f;
    } else if (std::abs(p.x - lastTargetX_) >= kTurnDistance) {
        ahead_ = p.x > lastTargetX_ ? 1.0f : -1.0f;
    }
    // Stored even when the move was too small to turn, so slow creep is judged frame by frame and
    // never adds up to a turn.
    lastTargetX_ = p.x;
    return {p.x + ahead_ * lookAhead, aimY_};
}

void Camera::Shake(float strength, float seconds) {
    if (!(strength >= 0.0f && seconds > 0.0f))
        throw std::invalid_argument(gameObject().path() + ": Camera.Shake: needs a strength of 0 or more and "
                                                          "seconds above 0");
    // What the running shake has left: strength 1 over 0.5 s with 0.2 s to go gives 0.4, so a new
    // 0.3 is dropped while 0.5 replaces both strength and time. The test also avoids dividing by a
    // length of 0 before the first shake.
    const float now = shakeLeft_ > 0.0f ? shakeStrength_ * shakeLeft_ / shakeLength_ : 0.0f;
    if (strength < now) return;
    shakeStrength_ = strength;
    shakeLeft_ = shakeLength_ = seconds;
}

void Camera::ShakeAll(Scene& scene, float strength, float seconds) {
    for (GameObject* o : scene.objects())
        if (Camera* camera = o->GetComponent<Camera>(); camera && camera->isActiveAndEnabled())
            camera->Shake(strength, seconds);
}

Camera* Camera::FirstActive(const Scene& scene) {
    for (const GameObject* o : scene.objects())
        if (Camera* camera = o->GetComponent<Camera>(); camera && camera->isActiveAndEnabled()) return camera;
    return nullptr;
}

glm::vec2 Camera::shakeOffset(float dt) {
    if (shakeLeft_ <= 0.0f) return glm::vec2(0.0f);
    shakeClock_ += dt;
    // Counted down before the amplitude is taken, so a shake's last frame adds nothing and the
    // view ends at rest. With a dt of 0 the offset repeats and the view holds still.
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    const float amplitude = shakeStrength_ * shakeScale * shakeLeft_ / shakeLength_;
    return amplitude * glm::vec2(exact::sin(shakeClock_ * kWobbleX), exact::sin(shakeClock_ * kWobbleY));
}

glm::vec2 Camera::screenToWorld(glm::vec2 p, glm::vec2 screenSize) const {
    const glm::vec2 half = halfExtents();
    // On a screen of 800 by 600, the point (400, 150) gives (0.5, 0.75): halfway across and three
    // quarters of the way up.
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
    // z is passed through, so following and shaking leave the object's depth alone.
    transform().setPosition({c.x, c.y, p.z});
}

} // namespace hex
