#pragma once
// A 2D rigid body on a scene object. Colliders on this object or its descendants (down to the
// next object with a body of its own) are its shapes. The body follows the object's 2D position
// and turn about z: a transform moved by code (a pooled object put back in play) is teleported
// to before the next step and woken, and after every step the body's pose is written back
// (x, y and the turn about z; z and any mirror are kept).
//
// The body joins the world when the object first becomes active (at the next physics step, or
// sooner when a query or one of the calls below needs it). Deactivation takes it out (its
// contacts end); activation puts it back where the transform now is.
//
// Units: world units (one tile = 1), seconds, kilograms; angles in degrees where game code sees
// them.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/physics/BodyFrame.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/serial/Codecs.h"

namespace hex {

class Collider2D;

enum class BodyType2D { Dynamic, Kinematic, Static };

template <> struct EnumNames<BodyType2D> {
    static constexpr std::pair<BodyType2D, const char*> names[] = {{BodyType2D::Dynamic, "dynamic"},
                                                                   {BodyType2D::Kinematic, "kinematic"},
                                                                   {BodyType2D::Static, "static"}};
};

class Rigidbody2D : public Component {
public:
    Rigidbody2D();
    static const ComponentType& type();

    // Scene fields. bodyType, gravityScale and the freezes may also be written by code: the body
    // takes them before the next step (a new body type rebuilds the body: its contacts end and
    // begin again).
    BodyType2D bodyType = BodyType2D::Dynamic;
    float gravityScale = 1.0f;
    bool freezeRotation = false;
    bool freezePositionX = false;
    bool freezePositionY = false;
    // Of a dynamic body, > 0: spread over the areas of the colliders that join it together
    // (report-only ones weigh nothing); a collider that joins later adds mass at the same density.
    float mass = 1.0f;
    // Of a dynamic body, >= 0: velocity is divided by (1 + step * linearDamping) before each step.
    float linearDamping = 0.0f;
    // Live: the body's velocity after the last step. A value written by code is taken at the
    // next step; setVelocity() acts at once.
    glm::vec2 velocity{0.0f};

    glm::vec2 getVelocity() const;
    void setVelocity(glm::vec2 v);
    float getAngularVelocity() const; // degrees per second, counter-clockwise
    void setAngularVelocity(float degreesPerSecond);
    void setGravityScale(float scale);
    void setBodyType(BodyType2D type);
    // Where the body is: what the last step (or teleport) left. The transform's position while
    // the body has not joined.
    glm::vec2 position() const;
    // Where to draw the body between physics steps: `progress` (0..1, Scene::stepProgress) of
    // the way from the pose the last step began at to the one it ended at, so the drawing runs
    // one step behind the rules and motion reads smooth at any frame rate. A transform placed by
    // code since that step (a pooled object put back in play) is drawn where it is: teleports
    // are never smeared.
    Pose2D drawnPose(float progress) const;

    // Only dynamic bodies respond to forces and impulses; an inactive body ignores them. A force
    // (newtons) acts during the next step only; an impulse changes the velocity at once.
    void AddForce(glm::vec2 force);
    void AddImpulse(glm::vec2 impulse);
    // Reached through the velocity of the next step (gravity does not act on it); solid
    // colliders in the way stop it; the last target set before a step wins. The transform
    // follows after the step. Dynamic and kinematic bodies only.
    void MovePosition(glm::vec2 target);

    void OnEnable();
    void OnDisable();
    void OnDestroy();

private:
    friend class Physics2D;
    // The body in the world, joining what is pending first; 0 while this body is inactive.
    BodyId liveBody();

    // What the world was last told, to see fields changed by code; declared first so that they
    // share the fields' cache lines: the step compares them for every body in play.
    BodyType2D appliedType_ = BodyType2D::Dynamic;
    float appliedGravityScale_ = 1.0f;
    BodyConstraints appliedConstraints_;
    glm::vec2 appliedVelocity_{0.0f};
    std::uint64_t transformVersion_ = 0; // the transform's version when transformSeen_ was taken

    BodyId body_ = 0;
    Pose2D bodySeen_;          // the body's pose after the last push or pull
    Pose2D transformSeen_;     // the transform's pose at that time
    bool moved_ = false;       // listed to be read back after the next step
    Pose2D stepFrom_, stepTo_; // the transform's pose before and after the last step
    float joinedArea_ = 0.0f;  // of the colliders that have joined, for their density
    float joiningArea_ = 0.0f; // of those joining in the current batch
    bool pending_ = false;
    std::vector<Collider2D*> colliders_; // joined, in join order
};

} // namespace hex
