#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>

#include "platform/core/ExactMath.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/serial/Describe.h"
#include "platform/serial/FieldEntries.h"

namespace hex {
namespace {

// The world refuses sides shorter than its contact slop (0.005); an object scaled down to
// nothing keeps a collider just above that.
constexpr float kMinSide = 0.01f;

bool notNegative(float v) {
    return v >= 0.0f;
}

void requirePositive(bool ok, const Component& c, const char* field) {
    if (!ok)
        throw std::logic_error(c.gameObject().path() + ": " + c.componentType().name + "." + field +
                               " must be above 0");
}

} // namespace

Collider2D::Collider2D(const float* first, const float* second)
    : shapeField_{first ? first : &kNoField, second ? second : &kNoField} {
    // Room for the pairs a collider is usually in at once, taken with the object (a pooled copy
    // made ahead of play) rather than when it first joins the world in the middle of it; in a
    // crowd the list would otherwise keep growing whenever one meets a new most.
    constexpr std::size_t kUsualTouches = 8;
    touching_.reserve(kUsualTouches);
}

const ComponentType& Collider2D::type() {
    static const DescribedType d =
        Describe<Collider2D>("Collider2D")
            .field("offset", &Collider2D::offset)
            .field("isTrigger", &Collider2D::isTrigger)
            .fieldsOf(FieldTable{{
                checkedField<Collider2D>("friction", &Collider2D::friction, notNegative,
                                         "expected a number of 0 or more"),
                checkedField<Collider2D>("bounciness", &Collider2D::bounciness, notNegative,
                                         "expected a number of 0 or more"),
            }})
            .field("reportOnly", &Collider2D::reportOnly)
            .done();
    return d.type;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (id_ || needsOwnBody()) return rigidbody_;
    return gameObject().GetComponentInParent<Rigidbody2D>();
}

glm::vec2 Collider2D::ClosestPoint(glm::vec2 point) const {
    Physics2D& physics = Physics2D::of(scene());
    physics.sync();
    if (!id_ || !physics.world().hasCollider(id_))
        throw std::logic_error(gameObject().path() + ": " + componentType().name +
                               ".ClosestPoint: the collider is not in the physics world");
    return physics.world().closestPoint(id_, point);
}

void Collider2D::OnEnable() {
    Physics2D::of(scene()).colliderEnabled(*this);
}
void Collider2D::OnDisable() {
    // Leaving needs no physics: a collider that never joined (no Physics2D) has nothing to take back.
    if (Physics2D* physics = scene().system<Physics2D>()) physics->colliderDisabled(*this);
}
void Collider2D::OnDestroy() {
    // Leaving needs no physics: a collider that never joined (no Physics2D) has nothing to take back.
    if (Physics2D* physics = scene().system<Physics2D>()) physics->colliderDestroyed(*this);
}

// --- BoxCollider2D ---------------------------------------------------------------------------

const ComponentType& BoxCollider2D::type() {
    static const DescribedType d =
        Describe<BoxCollider2D>("BoxCollider2D", &Collider2D::type())
            .fieldsOf(*Collider2D::type().fields)
            .fieldsOf(FieldTable{{checkedField<BoxCollider2D>(
                "size", &BoxCollider2D::size, [](glm::vec2 s) { return s.x > 0.0f && s.y > 0.0f; },
                "expected a width and height above 0")}})
            .done();
    return d.type;
}

namespace {

struct BoxInFrame {
    glm::vec2 center;
    glm::vec2 side; // lengths of the sides along the box's own x and y
    float angle;    // of the box's own x axis
};

BoxInFrame boxIn(const Affine2& toBody, glm::vec2 size, glm::vec2 offset) {
    const glm::vec2 ax = toBody.linear * glm::vec2(size.x, 0.0f);
    const glm::vec2 ay = toBody.linear * glm::vec2(0.0f, size.y);
    return {toBody.apply(offset),
            {std::max(glm::length(ax), kMinSide), std::max(glm::length(ay), kMinSide)},
            exact::atan2(ax.y, ax.x)};
}

} // namespace

ColliderShape BoxCollider2D::shapeIn(const Affine2& toBody) const {
    requirePositive(size.x > 0.0f && size.y > 0.0f, *this, "size");
    const BoxInFrame box = boxIn(toBody, size, offset);
    return BoxShape{box.side, box.center, box.angle};
}

Collider2D::ShapeKey BoxCollider2D::shapeKey(const Affine2& toBody) const {
    const BoxInFrame box = boxIn(toBody, size, offset);
    // A box turned half a turn is the same box: key the doubled angle.
    return {box.center.x,
            box.center.y,
            box.side.x,
            box.side.y,
            exact::cos(2.0f * box.angle),
            exact::sin(2.0f * box.angle)};
}

float BoxCollider2D::areaIn(const Affine2& toBody) const {
    const BoxInFrame box = boxIn(toBody, size, offset);
    return box.side.x * box.side.y;
}

// --- CircleCollider2D ------------------------------------------------------------------------

const ComponentType& CircleCollider2D::type() {
    static const DescribedType d = Describe<CircleCollider2D>("CircleCollider2D", &Collider2D::type())
                                       .fieldsOf(*Collider2D::type().fields)
                                       .fieldsOf(FieldTable{{checkedField<CircleCollider2D>(
                                           "radius", &CircleCollider2D::radius,
                                           [](float r) { return r > 0.0f; }, "expected a number above 0")}})
                                       .done();
    return d.type;
}

namespace {

CircleShape circleIn(const Affine2& toBody, float radius, glm::vec2 offset) {
    const float scale = std::max(glm::length(toBody.linear[0]), glm::length(toBody.linear[1]));
    return {std::max(radius * scale, 0.5f * kMinSide), toBody.apply(offset)};
}

} // namespace

ColliderShape CircleCollider2D::shapeIn(const Affine2& toBody) const {
    requirePositive(radius > 0.0f, *this, "radius");
    return circleIn(toBody, radius, offset);
}

Collider2D::ShapeKey CircleCollider2D::shapeKey(const Affine2& toBody) const {
    const CircleShape circle = circleIn(toBody, radius, offset);
    return {circle.offset.x, circle.offset.y, circle.radius, 0.0f, 0.0f, 0.0f};
}

float CircleCollider2D::areaIn(const Affine2& toBody) const {
    const float r = circleIn(toBody, radius, offset).radius;
    return std::numbers::pi_v<float> * r * r;
}

} // namespace hex
