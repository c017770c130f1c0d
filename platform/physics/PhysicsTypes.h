#pragma once
// Plain values that pass through the physics world's interface: ids, body and collider
// descriptions, contact events and query hits. Lengths are world units (one tile = 1), angles
// radians counter-clockwise, times seconds. Nothing here knows Box2D.
#include <array>
#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

namespace hex {

// Ids are stable for the life of the body or collider; the world never reuses an id it picked.
using BodyId = std::uint32_t;
using ColliderId = std::uint32_t;
inline constexpr ColliderId kNoCollider = 0; // in a ColliderDef: "let the world pick the id"

// Every position, offset and size stays within +-kWorldExtent. Far beyond it a float cannot tell
// neighbouring points apart: shapes lose their area and rays their length.
inline constexpr float kWorldExtent = 1.0e6f;

inline constexpr int kMaxLayers = 16;
using LayerMask = std::uint16_t; // bit i set = layer i included
inline constexpr LayerMask kAllLayers = 0xFFFF;
constexpr LayerMask layerBit(int layer) {
    return static_cast<LayerMask>(1u << layer);
}

// Contacts exist only where at least one of the two bodies is dynamic: a kinematic or static
// body never touches another kinematic or static body, trigger or not.
enum class BodyType : std::uint8_t { Static, Kinematic, Dynamic };

struct BodyConstraints {
    bool freezeRotation = false;
    bool freezePositionX = false;
    bool freezePositionY = false;
    bool operator==(const BodyConstraints&) const = default;
};

struct BodyDef {
    BodyType type = BodyType::Dynamic;
    glm::vec2 position{0.0f};
    float angle = 0.0f;
    glm::vec2 velocity{0.0f};
    float angularVelocity = 0.0f;
    float gravityScale = 1.0f;
    BodyConstraints constraints;
    bool enabled = true;
};

// Shapes are given in the body's own frame (offset from the body origin, unrotated by the body).
struct BoxShape {
    glm::vec2 size{1.0f}; // full width and height, both > 0
    glm::vec2 offset{0.0f};
    float angle = 0.0f;
};

struct CircleShape {
    float radius = 0.5f; // > 0
    glm::vec2 offset{0.0f};
};

// A chain is a line of one-sided edges: it collides only with what is on the right of each edge
// (looking from one vertex to the next), so a loop wound counter-clockwise is solid from outside
// and lets through what starts inside it. Ray casts hit its edges from either side. A chain has
// no inside: queries see only its edges. An open chain continues straight past its end vertices
// for the purpose of smoothing contacts at its ends.
struct ChainShape {
    std::vector<glm::vec2> vertices; // loop: at least 3, the first not repeated at the end; open: at least 2
    bool loop = true;
};

// Answers whether a world point lies in solid ground. Called from queries only; it must not
// change the world.
using SolidTest = std::function<bool(glm::vec2 worldPoint)>;

// Solid ground outlined by chain loops (a tile map): counter-clockwise around solid, clockwise
// around holes. The loops come in parts that are replaced one at a time (PhysicsWorld::
// setOutlinePart, one part per chunk of tiles) and start out empty. All loops of all parts are one
// collider: a body sliding from one part onto the next keeps its contact. When `solidAt` is set
// (static bodies only), ray casts, overlaps and closest points treat the points it accepts as
// inside the collider, so a query deep in solid ground finds it. The world makes each loop of
// one-sided edges with their neighbours as ghosts, which meet bodies exactly as the children of a
// chain loop of the same corners do, but join and leave it without taking memory.
struct OutlineShape {
    SolidTest solidAt;
};

using ColliderShape = std::variant<BoxShape, CircleShape, ChainShape, OutlineShape>;
using OutlineLoops = std::vector<std::vector<glm::vec2>>;

struct ColliderDef {
    ColliderId id = kNoCollider;
    int layer = 0;          // 0 .. kMaxLayers - 1
    bool isTrigger = false; // overlaps are reported, nothing is pushed
    // Solid contacts are reported as usual (begin, stay, end, with points) but neither side is
    // pushed or stopped: a probe that must see solid ground without bumping into it.
    bool reportOnly = false;
    float friction = 0.2f;    // combined as sqrt(a * b): a friction of 0 makes every contact slippery
    float restitution = 0.0f; // combined as max(a, b)
    float density = 1.0f;     // mass per area; chains have no mass
    bool enabled = true;
    // A pair gets a Stay event each step only when one of its colliders asks for them; Begin and
    // End come for every pair. Off spares the per-step work for pairs nobody listens to.
    bool stayEvents = true;
};

enum class ContactKind : std::uint8_t { Begin, Stay, End };

// One event per collider pair and step; colliderA < colliderB. Solid Begin and Stay events carry
// the world contact points (1 or 2) and the normal pointing from A towards B; End events and
// trigger events carry no points.
struct ContactEvent {
    ContactKind kind = ContactKind::Begin;
    bool trigger = false;
    ColliderId colliderA = kNoCollider;
    ColliderId colliderB = kNoCollider;
    int pointCount = 0;
    std::array<glm::vec2, 2> points{};
    glm::vec2 normal{0.0f};
};

struct RayHit {
    ColliderId collider = kNoCollider;
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f}; // surface normal; minus the ray direction when the origin is inside
    float fraction = 0.0f;  // of the cast distance
    float distance = 0.0f;
};

} // namespace hex
