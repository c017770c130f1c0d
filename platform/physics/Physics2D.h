#pragma once
// The scene's physics: a SceneSystem that owns the world, built from the scene's settings
// (gravity, named layers, `ignore` pairs). In each physics step it pushes the transforms code has
// moved, move targets and field changes into the bodies, steps the world and writes the body
// poses back into the transforms; then it hands the step's contact events to the behaviours of
// the collider's object and, if different, of the object holding its Rigidbody2D:
//   OnTriggerEnter2D / Stay2D / Exit2D(Collider2D& other)           (either collider a trigger)
//   OnCollisionEnter2D / Stay2D / Exit2D(const Collision2D& collision)
// Only active components hear of contacts. A pair begins once, stays once per step while it
// touches, and ends once: when the colliders part, when one leaves the world (deactivation: the
// end comes with the next step's events) or when one is destroyed (the end is sent when the
// destroy happens, at the end of the frame, while the destroyed collider can still be looked at).
//
// Contacts exist only where at least one body is dynamic (a collider without a Rigidbody2D sits
// on a static body): a kinematic or static body never touches another kinematic or static one,
// trigger or not.
//
// Queries for game code see the bodies where the last step left them, with colliders activated
// or deactivated since and tiles edited since already counted. Every component and query call
// needs the scene to have this system.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/SceneSettings.h"
#include "platform/core/SceneSystem.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/IdTable.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"

namespace hex {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Scene;
class Transform;
struct Pose2D;

class Physics2D : public SceneSystem {
public:
    // Throws std::invalid_argument for more layers than the world has.
    explicit Physics2D(const SceneSettings& settings);

    // The scene's physics; std::logic_error when the scene has none.
    static Physics2D& of(const Scene& scene);

    // The set of the named layers of the scene's settings; an unknown name is a programming
    // error (std::invalid_argument naming it).
    static LayerMask GetMask(const Scene& scene, std::initializer_list<std::string_view> layers);

    // Closest hit along the ray on the mask, triggers included; an origin inside a collider
    // (solid tiles included) hits it at distance 0. `direction` need not be normalised but must
    // not be zero; distance >= 0 (std::invalid_argument otherwise).
    static RaycastHit2D Raycast(Scene& scene, glm::vec2 origin, glm::vec2 direction, float distance,
                                LayerMask mask);
    // Every collider on the mask touching the circle (radius > 0), into `out` (cleared first),
    // in the order the colliders joined the world.
    static void OverlapCircleAll(Scene& scene, glm::vec2 center, float radius, LayerMask mask,
                                 std::vector<Collider2D*>& out);

    // For engine code that needs the world itself (benchmarks, tools); game code uses the above.
    PhysicsWorld& world() { return world_; }
    // Brings pending bodies and colliders into the world and refreshes live shapes (tiles), as
    // every step and query does first.
    void sync();
    // Colliders that have joined the world so far. A collider joins when it is first active (a
    // pooled copy when first taken out), and joining takes memory.
    std::uint64_t joins() const { return joins_; }

    void simulate(Scene& scene, float stepSeconds) override;
    void dispatchContacts(Scene& scene) override;

private:
    friend class Collider2D;
    friend class Rigidbody2D;

    // --- called by the components' lifecycle callbacks
    void bodyEnabled(Rigidbody2D& body);
    void bodyDisabled(Rigidbody2D& body);
    void bodyDestroyed(Rigidbody2D& body);
    void colliderEnabled(Collider2D& collider);
    void colliderDisabled(Collider2D& collider);
    void colliderDestroyed(Collider2D& collider);
    // Joins the body now if it is active and has not joined yet.
    void joinBody(Rigidbody2D& body);
    // Destroys and makes again the body with its colliders (a new body type).
    void rebuildBody(Rigidbody2D& body);

    // --- joining
    void pend(Rigidbody2D& body);
    void pend(Collider2D& collider);
    void joinPending();
    void createBody(Rigidbody2D& body);
    Rigidbody2D* bodyFor(const Collider2D& collider) const;
    void addToWorld(Collider2D& collider);
    void removeFromWorld(Collider2D& collider); // keeps its pairs: their End events are to come
    void takeOverColliders(Rigidbody2D& body);
    BodyId bodyIdOf(const Collider2D& collider) const;
    const GameObject& bodyObjectOf(const Collider2D& collider) const;

    // --- stepping
    // The push is a check inlined into the step's walk; what changed goes on to the world
    // through the rest, out of line.
    void pushBody(Rigidbody2D& body, const Transform& transform, float stepSeconds);
    void pushBodyFields(Rigidbody2D& body, float stepSeconds);
    void pushCollider(Collider2D& collider, const Transform& transform);
    void reshape(Collider2D& collider, const Transform& transform);
    void pullBody(Rigidbody2D& body);
    // Teleports `body` to the transform's pose if the transform moved since `versionSeen`: a
    // check the step makes for every body in play, inline; the teleport is out of line.
    void follow(BodyId body, const Transform& transform, Pose2D& bodySeen, Pose2D& transformSeen,
                std::uint64_t& versionSeen) {
        const std::uint64_t version = transform.version();
        if (version != versionSeen) teleport(body, transform, version, bodySeen, transformSeen, versionSeen);
    }
    void teleport(BodyId body, const Transform& transform, std::uint64_t version, Pose2D& bodySeen,
                  Pose2D& transformSeen, std::uint64_t& versionSeen);
    // Asks the world for Stay events of the collider's pairs while a behaviour can hear them.
    void listenForStays(Collider2D& collider);

    // --- contacts
    // To the behaviours of `self`'s object and body object; `selfIsA`: self is the event's colliderA.
    void deliver(Collider2D& self, Collider2D& other, const ContactEvent& event, bool selfIsA);
    void track(const ContactEvent& event, Collider2D& a, Collider2D& b);
    glm::vec2 velocityOf(const Collider2D& collider) const;
    void expireRetired();

    // What the step reads first of each joined body and collider, side by side for the whole
    // crowd: a pooled copy waiting inactive is passed over on its object's flag alone, without a
    // look at its components.
    struct BodyEntry {
        Rigidbody2D* body;
        GameObject* object; // the body's
    };
    struct ColliderEntry {
        Collider2D* collider;
        GameObject* object;     // the collider's
        GameObject* bodyObject; // its Rigidbody2D's, when that is another object; else nullptr
    };

    // Marks the body to be read back after the next step even if the world does not report it
    // moved (a velocity set on a sleeping body, which the world may keep only in part).
    void pullAfterStep(Rigidbody2D& body);

    // Declared first: destroyed last, after the tables that name its ids.
    PhysicsWorld world_;
    // Joined, in join order, which is the order of their ids: the world's own ids only grow.
    std::vector<BodyEntry> bodies_;
    // Room for the ids a level, its pools and their comings and goings hand out in a long run.
    static constexpr std::size_t kUsualIds = 4096;
    IdTable<Rigidbody2D> bodyOwners_{kUsualIds}; // of the joined bodies
    std::vector<ColliderEntry> colliders_;       // joined, in join order
    std::vector<Rigidbody2D*> pulls_;            // to read back after the step, see Rigidbody2D::moved_
    std::vector<Rigidbody2D*> retyped_;          // the step's bodies with a new body type, kept for its room
    std::vector<Collider2D*> rejoin_;            // the step's colliders with a new material, likewise
    std::vector<Collider2D*> liveShapes_;        // joined colliders with hasLiveShape()
    std::vector<Rigidbody2D*> pendingBodies_;    // became active, not joined yet
    std::vector<Collider2D*> pendingColliders_;
    std::vector<Collider2D*> joining_;      // joinPending's batch, kept for its room
    std::vector<Transform*> takeOverStack_; // takeOverColliders' walk, likewise
    IdTable<Collider2D> owners_{kUsualIds}; // current and retired ids
    struct Retired {
        ColliderId id;
        Collider2D* owner;
        std::uint64_t step; // the step count when it was retired
    };
    std::vector<Retired> retired_;
    std::uint64_t steps_ = 0;
    std::uint64_t componentsMadeSeen_ = 0; // Scene::componentsMade at the last step
    std::uint64_t joins_ = 0;
    std::vector<ColliderId> found_; // overlap results, kept to spare an allocation per query
};

} // namespace hex
