#pragma once
// The shape of an object in the physics world. A collider joins the body of the Rigidbody2D on
// its own object or its nearest ancestor; with none, it gets a static body of its own that
// follows its transform. It joins when it first becomes active (at the next physics step or
// query) and keeps its body until it is destroyed, unless a Rigidbody2D starts on an object
// between it and its body, which takes it over.
//
// Sizes follow the object's lossy scale and its place below its body; a change is picked up
// before the next step. Its layer is the object's layer. A collider of an inactive object is out
// of the world: its contacts end (end events reach the other side at the next step) and begin
// again at the step after it is activated. A destroyed collider's contacts end at once: the other
// side hears of it while the collider is still there to look at.
//
// Contact callbacks go to the behaviours of the collider's object and, if different, of the
// object holding its Rigidbody2D (see Physics2D).
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/physics/BodyFrame.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsTypes.h"

namespace hex {

class Physics2D;
class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Component {
public:
    static const ComponentType& type(); // abstract: BoxCollider2D, CircleCollider2D, TilemapCollider2D

    // Scene fields. Changes made by code take effect before the next step (a changed isTrigger,
    // friction, bounciness, reportOnly or object layer makes the collider leave and rejoin: End,
    // then Begin).
    glm::vec2 offset{0.0f}; // in the object's local units
    bool isTrigger = false;
    float friction = 0.4f;   // >= 0; combined as sqrt(a * b)
    float bounciness = 0.0f; // >= 0; combined as max(a, b)
    // A solid collider whose contacts are reported (collision begin, stay, end, with points) but
    // push or stop nothing, on either side: a probe that must touch solid ground without
    // bumping into it. No effect on a trigger.
    bool reportOnly = false;

    // The body's component, or nullptr for a collider on a static body of its own. Before the
    // collider joins: the body it will join.
    Rigidbody2D* attachedRigidbody() const;
    // Nearest point of this collider to `point` (the point itself when it lies inside); also of
    // an inactive collider, from where it was. Throws std::logic_error for one that has never
    // been active (or whose body is gone).
    glm::vec2 ClosestPoint(glm::vec2 point) const;

    void OnEnable();
    void OnDisable();
    void OnDestroy();

protected:
    Collider2D() : Collider2D(nullptr, nullptr) {}
    // A subclass names the fields besides `offset` that its shape is made from (a box's size, a
    // circle's radius); a number it leaves out stays 0.
    Collider2D(const float* first, const float* second);

    // Numbers that pin the shape down: the collider is re-shaped when one of them moves by more
    // than rounding. Unused entries stay 0.
    using ShapeKey = std::array<float, 6>;
    // The fields the shape is made from, compared as they stand to see a change made by code.
    using FieldKey = std::array<float, 4>;

    // The shape in its body's frame; `toBody` maps this object's local xy into that frame.
    virtual ColliderShape shapeIn(const Affine2& toBody) const = 0;
    virtual ShapeKey shapeKey(const Affine2& toBody) const = 0;
    // For a dynamic body's mass (Rigidbody2D::mass is spread over its colliders' areas).
    virtual float areaIn(const Affine2& toBody) const = 0;
    // Read by the step for every collider in play, so without a virtual call.
    FieldKey fieldKey() const { return {offset.x, offset.y, *shapeField_[0], *shapeField_[1]}; }
    // A tile outline needs a static body of its own even below a Rigidbody2D.
    virtual bool needsOwnBody() const { return false; }
    // A shape that follows data edited between steps (tiles): refresh() runs before every step
    // and query; shapeReplaced() after the world took a new shape from shapeIn().
    virtual bool hasLiveShape() const { return false; }
    virtual void shapeReplaced(PhysicsWorld&, ColliderId, const Affine2&) {}
    virtual void refresh(PhysicsWorld&, ColliderId) {}

private:
    friend class Physics2D;

    static constexpr float kNoField = 0.0f;

    struct Material {
        int layer = 0;
        bool isTrigger = false;
        float friction = 0.0f;
        float bounciness = 0.0f;
        bool reportOnly = false;
        bool operator==(const Material&) const = default;
    };
    // A pair this collider is in, as the last dispatched events left it.
    struct Touch {
        ColliderId mine;
        ColliderId other;
        bool trigger;
    };

    // What each step compares with the scene fields, declared first so that they share the
    // fields' cache lines: the step reads them for every collider in play.
    Material material_;
    std::uint64_t shapeVersion_ = 0; // the transform's version when the shape was last looked at
    FieldKey fields_{};              // and the fields then
    std::array<const float*, 2> shapeField_{&kNoField, &kNoField}; // what fieldKey() reads past offset
    BodyId ownBody_ = 0;
    // The number of components on its object and body object when their Stay callbacks were
    // looked for (components are only ever added).
    std::size_t componentsSeen_ = 0;

    Rigidbody2D* rigidbody_ = nullptr;
    Pose2D ownBodySeen_;           // the own body's pose after the last push
    Pose2D ownTransformSeen_;      // the transform's pose at that time
    std::uint64_t ownVersion_ = 0; // the transform's version when ownTransformSeen_ was taken
    ColliderId id_ = kNoCollider;
    ShapeKey key_{};
    // Whether a behaviour on its object or body object has a Stay callback.
    bool hearsStays_ = false;
    bool pending_ = false;
    std::vector<Touch> touching_;
    std::vector<ColliderId> retired_; // ids it left behind that still have End events to come
};

// Scene fields: `size` (both > 0, local units), `offset`, `isTrigger`, `friction`, `bounciness`,
// `reportOnly`.
class BoxCollider2D : public Collider2D {
public:
    static const ComponentType& type();
    BoxCollider2D() : Collider2D(&size.x, &size.y) {}
    glm::vec2 size{1.0f, 1.0f};

protected:
    ColliderShape shapeIn(const Affine2& toBody) const override;
    ShapeKey shapeKey(const Affine2& toBody) const override;
    float areaIn(const Affine2& toBody) const override;
};

// Scene fields: `radius` (> 0, local units; scaled by the larger of the x and y scales),
// `offset`, `isTrigger`, `friction`, `bounciness`, `reportOnly`.
class CircleCollider2D : public Collider2D {
public:
    static const ComponentType& type();
    CircleCollider2D() : Collider2D(&radius, nullptr) {}
    float radius = 0.5f;

protected:
    ColliderShape shapeIn(const Affine2& toBody) const override;
    ShapeKey shapeKey(const Affine2& toBody) const override;
    float areaIn(const Affine2& toBody) const override;
};

} // namespace hex
