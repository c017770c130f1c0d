#pragma once
// What a PhysicsWorld holds behind its interface. Internal to platform/physics: the Box2D world,
// the records that map stable ids to Box2D objects, and the bookkeeping Box2D lacks (per-axis
// freezes, one-step moves, disabled colliders, outlines in parts and their solid areas).
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <box2d/box2d.h>

#include "platform/physics/CallSite.h"
#include "platform/physics/ContactQueue.h"
#include "platform/physics/IdSlots.h"
#include "platform/physics/LayerMatrix.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SolidAreaIndex.h"

namespace hex {

struct PhysicsWorld::Impl {
    struct Body {
        b2Body* body = nullptr;
        BodyConstraints constraints;
        glm::vec2 held{0.0f}; // the coordinates frozen axes keep
        // Its colliders in the order they were added, linked through their records
        // (Collider::nextOnBody), so that adding one takes no memory of its own.
        ColliderId firstCollider = kNoCollider;
        ColliderId lastCollider = kNoCollider;
        // Work for the next step, listed in stepQueue while any is set.
        bool queued = false;
        bool hasMove = false;
        glm::vec2 moveTarget{0.0f};
        glm::vec2 force{0.0f};
        // What a move step overrides, put back after it.
        bool moving = false;
        glm::vec2 savedVelocity{0.0f};
        float savedGravityScale = 1.0f;
    };

    // The shape of a piece, which the fixture copies. Boxes, circles and edges are held in place,
    // so that a collider joining the world, or a tile edit, takes no memory for its shapes; a
    // chain keeps its vertices where Box2D puts them, on the heap.
    using PieceShape =
        std::variant<b2PolygonShape, b2CircleShape, b2EdgeShape, std::unique_ptr<b2ChainShape>>;

    // What one Box2D fixture holds: the whole of a box, circle or chain, or one edge of an
    // outline's loop (see loopEdge), the loop's edges side by side in its order.
    struct Piece {
        std::uint32_t part = 0; // the outline part it belongs to
        PieceShape held;
        b2AABB localBox;              // of the shape in its body's frame
        b2Fixture* fixture = nullptr; // null while the collider is disabled
        bool endsLoop = true;         // the last edge of its loop, or a piece that is no edge

        b2Shape& shape();
        const b2Shape& shape() const { return const_cast<Piece*>(this)->shape(); }
    };

    struct Collider {
        BodyId body = 0;
        ColliderDef def; // def.id is the collider's id; def.enabled: its pieces have fixtures
        bool outline = false;
        SolidTest solidAt;
        // A box, circle or chain is one piece, held in the record; an outline has its loops in
        // `parts`, sorted by part.
        Piece solo;
        std::vector<Piece> parts;
        int32 areaProxy = -1;                // entry in `areas` while solidAt is set and there are pieces
        ColliderId nextOnBody = kNoCollider; // see Body::firstCollider

        std::span<Piece> pieces() { return outline ? std::span<Piece>(parts) : std::span<Piece>(&solo, 1); }
        std::span<const Piece> pieces() const { return const_cast<Collider*>(this)->pieces(); }
    };

    explicit Impl(glm::vec2 gravity);

    // Throw std::out_of_range naming `where` and the id.
    Body& body(BodyId id, const char* where);
    const Body& body(BodyId id, const char* where) const;
    Collider& collider(ColliderId id, const char* where);
    const Collider& collider(ColliderId id, const char* where) const;

    static Piece makePiece(std::uint32_t part, PieceShape shape);
    static void frame(Piece& piece); // its localBox, from its shape
    // Pieces joining together, then waking what they reach (wakeAround).
    void join(const Collider& c, std::span<Piece> pieces);
    void leave(Piece& piece);
    void joinAll(Collider& c);
    void leaveAll(Collider& c);
    b2Filter filterFor(int layer) const;
    void refreshArea(Collider& c);

    // Box2D only updates a contact when one of its bodies is awake and not static, and neither
    // adding a shape nor moving one wakes anything (removing a touching solid shape does). Without
    // these a box asleep on a floor would hang in the air when the floor is teleported away, and
    // a trigger placed on a sleeping body would never begin.
    void wakeContacts(b2Body* body); // before `body` is teleported: wake what touches it now
    // After shapes join or arrive: wake what each of their loops reaches. A box, circle or chain is
    // a loop of its own; the edges of an outline's loop reach what the box round the whole loop
    // reaches, as the chain they stand for would. Pieces without fixtures are passed over.
    void wakeAround(std::span<const Piece> pieces);
    void wakeAround(const Body& b); // all its colliders' pieces

    glm::vec2 masked(const Body& b, glm::vec2 velocity) const;
    void prepareStep(float dt);
    void finishStep();

    // The collider on the mask that holds `point`, the smallest id if several do.
    std::optional<ColliderId> colliderAt(glm::vec2 point, LayerMask mask) const;
    bool holdsSolid(const Collider& c, glm::vec2 point, LayerMask mask) const;

    // Declared first so that it outlives the Box2D world, which may call it until it is gone.
    ContactQueue contacts;
    b2World world;
    LayerMatrix layers;
    SolidAreaIndex areas;
    // Room for a crowd and a long run's comings and goings.
    static constexpr std::size_t kUsualIds = 4096;
    IdSlots<Body> bodies{kUsualIds};
    IdSlots<Collider> colliders{kUsualIds};
    // The collider `id` added to, or taken off, its body's list.
    void link(Body& b, ColliderId id);
    void unlink(Body& b, ColliderId id);
    // An outline part's new loops while they are swapped in, kept for its room.
    std::vector<Piece> newParts;
    std::vector<BodyId> stepQueue;    // bodies with a move or force for the next step, in call order
    std::vector<BodyId> frozen;       // bodies with a frozen axis, in the order they got it
    std::vector<b2Body*> movers;      // the dynamic and kinematic bodies, by increasing id
    std::vector<b2Body*> awakeBefore; // movers awake at the start of the step under way
    std::vector<BodyId> moved;        // what movedBodies() reports
    std::size_t bodyCount = 0;        // in the world now
    BodyId nextBody = 1;
    ColliderId nextCollider = 1;
    double box2dStepMillis = 0.0; // summed over every step, from Box2D's own profile
};

// Argument checks shared by the world's calls; they throw std::invalid_argument naming the call.
[[noreturn]] void reject(const CallSite& site, const std::string& what);
void requireFinite(float value, const CallSite& site, const char* what);
void requireFinite(glm::vec2 value, const CallSite& site, const char* what);
// Finite and within +-kWorldExtent on both axes.
void requireInWorld(glm::vec2 value, const CallSite& site, const char* what);

} // namespace hex
