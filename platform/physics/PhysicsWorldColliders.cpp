#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "platform/physics/FixtureTag.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/physics/WorldState.h"

namespace hex {

namespace {

void checkMaterial(const ColliderDef& def, const CallSite& where) {
    requireFinite(def.friction, where, "friction");
    requireFinite(def.restitution, where, "restitution");
    requireFinite(def.density, where, "density");
    if (def.friction < 0.0f || def.restitution < 0.0f || def.density < 0.0f)
        reject(where, "friction " + std::to_string(def.friction) + ", restitution " +
                          std::to_string(def.restitution) + " and density " + std::to_string(def.density) +
                          " must not be negative");
}

// The shape's piece: one for a box, circle or chain; none for an outline, which gets its loops
// part by part.
std::optional<PhysicsWorld::Impl::Piece> buildPiece(const ColliderShape& shape, const CallSite& where) {
    using Impl = PhysicsWorld::Impl;
    if (const auto* box = std::get_if<BoxShape>(&shape)) return Impl::makePiece(0, buildBox(*box, where));
    if (const auto* circle = std::get_if<CircleShape>(&shape))
        return Impl::makePiece(0, buildCircle(*circle, where));
    if (const auto* chain = std::get_if<ChainShape>(&shape))
        return Impl::makePiece(0, buildChain(chain->vertices, chain->loop, where));
    return std::nullopt;
}

const SolidTest* solidTestOf(const ColliderShape& shape) {
    const auto* outline = std::get_if<OutlineShape>(&shape);
    return outline && outline->solidAt ? &outline->solidAt : nullptr;
}

// The solid-area index keeps world boxes, updated when a body is teleported; a body that moves
// by itself would leave its box behind.
void checkSolidTestBody(const ColliderShape& shape, const b2Body& body, const CallSite& where) {
    if (solidTestOf(shape) && body.GetType() != b2_staticBody)
        reject(where, "an outline with a solid test needs a static body");
}

void setShape(PhysicsWorld::Impl::Collider& c, const ColliderShape& shape,
              std::optional<PhysicsWorld::Impl::Piece> piece) {
    c.outline = !piece;
    c.parts.clear();
    c.solo = piece ? std::move(*piece) : PhysicsWorld::Impl::Piece{};
    const SolidTest* test = solidTestOf(shape);
    c.solidAt = test ? *test : SolidTest{};
}

} // namespace

ColliderId PhysicsWorld::addCollider(BodyId bodyId, const ColliderShape& shape, const ColliderDef& def) {
    Impl& w = *impl_;
    Impl::Body& b = w.body(bodyId, "addCollider");
    const CallSite where{"addCollider", "body", bodyId};
    if (def.layer < 0 || def.layer >= kMaxLayers) LayerMatrix::checkLayer(def.layer, where.text().c_str());
    checkMaterial(def, where);
    if (def.id != kNoCollider && w.colliders.contains(def.id))
        reject(where, "collider id " + std::to_string(def.id) + " is already in use");
    std::optional<Impl::Piece> piece = buildPiece(shape, where);
    checkSolidTestBody(shape, *b.body, where);

    ColliderId id = def.id;
    if (id == kNoCollider) {
        while (w.colliders.contains(w.nextCollider))
            ++w.nextCollider;
        id = w.nextCollider++;
    }
    if constexpr (kMostTaggedCollider < std::numeric_limits<ColliderId>::max())
        if (id > kMostTaggedCollider)
            reject(where, "collider id " + std::to_string(id) + " is beyond the " +
                              std::to_string(kMostTaggedCollider) + " this build's fixtures can carry");
    Impl::Collider record;
    record.body = bodyId;
    record.def = def;
    record.def.id = id;
    setShape(record, shape, std::move(piece));
    Impl::Collider& placed = w.colliders.emplace(id, std::move(record));
    w.link(b, id);
    w.refreshArea(placed);
    if (def.enabled) w.joinAll(placed);
    return id;
}

void PhysicsWorld::destroyCollider(ColliderId id) {
    Impl& w = *impl_;
    Impl::Collider& c = w.collider(id, "destroyCollider");
    if (c.def.enabled) w.leaveAll(c);
    w.contacts.releaseHeld(id);
    if (c.areaProxy >= 0) w.areas.remove(c.areaProxy);
    w.unlink(w.bodies.at(c.body), id);
    w.colliders.erase(id);
}

bool PhysicsWorld::hasCollider(ColliderId id) const {
    return impl_->colliders.contains(id);
}

BodyId PhysicsWorld::colliderBody(ColliderId id) const {
    return impl_->collider(id, "colliderBody").body;
}

void PhysicsWorld::setColliderEnabled(ColliderId id, bool enabled) {
    Impl& w = *impl_;
    Impl::Collider& c = w.collider(id, "setColliderEnabled");
    if (c.def.enabled == enabled) return;
    c.def.enabled = enabled;
    if (enabled) {
        w.joinAll(c);
        return;
    }
    w.leaveAll(c);
    w.contacts.releaseHeld(id);
}

void PhysicsWorld::setStayEvents(ColliderId id, bool stayEvents) {
    Impl& w = *impl_;
    Impl::Collider& c = w.collider(id, "setStayEvents");
    if (c.def.stayEvents == stayEvents) return;
    c.def.stayEvents = stayEvents;
    for (Impl::Piece& piece : c.pieces())
        if (piece.fixture)
            piece.fixture->GetUserData().pointer = fixtureTag(id, c.def.reportOnly, stayEvents);
    w.contacts.restay(id, [&w](ColliderId other) {
        const Impl::Collider* found = w.colliders.find(other);
        return found && found->def.stayEvents;
    });
}

bool PhysicsWorld::isColliderEnabled(ColliderId id) const {
    return impl_->collider(id, "isColliderEnabled").def.enabled;
}

void PhysicsWorld::setColliderShape(ColliderId id, const ColliderShape& shape) {
    Impl& w = *impl_;
    Impl::Collider& c = w.collider(id, "setColliderShape");
    const CallSite where{"setColliderShape", "collider", id};
    // Made before anything leaves: a shape the world refuses changes nothing.
    std::optional<Impl::Piece> piece = buildPiece(shape, where);
    checkSolidTestBody(shape, *w.bodies.at(c.body).body, where);

    if (c.def.enabled) {
        w.contacts.setHolding(true);
        w.leaveAll(c);
        w.contacts.setHolding(false);
    }
    setShape(c, shape, std::move(piece));
    w.refreshArea(c);
    if (c.def.enabled) w.joinAll(c);
}

namespace {

// Room for a list that must hold `needed`, with as much again: tile edits that add a few edges
// then find it there.
template <class T> void makeRoom(std::vector<T>& list, std::size_t needed) {
    if (list.capacity() < needed) list.reserve(2 * needed);
}

// The loops of one part of an outline swapped in; the caller refreshes the collider's area.
void replacePart(PhysicsWorld::Impl& w, PhysicsWorld::Impl::Collider& c, std::uint32_t part,
                 const OutlineLoops& loops, const CallSite& where) {
    std::vector<PhysicsWorld::Impl::Piece>& pieces = w.newParts;
    pieces.clear();
    std::size_t edges = 0;
    for (const std::vector<glm::vec2>& loop : loops)
        edges += loop.size();
    makeRoom(pieces, edges);
    CallSite loopSite = where;
    loopSite.part = part;
    for (std::size_t i = 0; i < loops.size(); ++i) {
        loopSite.loop = static_cast<std::int64_t>(i);
        const std::span<const glm::vec2> loop = loops[i];
        checkChain(loop, true, loopSite);
        for (std::size_t edge = 0; edge < loop.size(); ++edge) {
            pieces.push_back(PhysicsWorld::Impl::makePiece(part, loopEdge(loop, edge)));
            pieces.back().endsLoop = edge + 1 == loop.size();
        }
    }

    auto byPart = [](const PhysicsWorld::Impl::Piece& piece, std::uint32_t key) { return piece.part < key; };
    auto first = std::lower_bound(c.parts.begin(), c.parts.end(), part, byPart);
    auto last = std::find_if(first, c.parts.end(),
                             [part](const PhysicsWorld::Impl::Piece& piece) { return piece.part != part; });
    if (c.def.enabled) {
        w.contacts.setHolding(true);
        for (auto it = first; it != last; ++it)
            w.leave(*it);
        w.contacts.setHolding(false);
    }
    const std::ptrdiff_t at = c.parts.erase(first, last) - c.parts.begin();
    makeRoom(c.parts, c.parts.size() + pieces.size());
    c.parts.insert(c.parts.begin() + at, std::make_move_iterator(pieces.begin()),
                   std::make_move_iterator(pieces.end()));
    if (c.def.enabled) w.join(c, std::span<PhysicsWorld::Impl::Piece>(c.parts.data() + at, pieces.size()));
}

} // namespace

void PhysicsWorld::setOutlinePart(ColliderId id, std::uint32_t part, const OutlineLoops& loops) {
    Impl& w = *impl_;
    Impl::Collider& c = w.collider(id, "setOutlinePart");
    const CallSite where{"setOutlinePart", "collider", id};
    if (!c.outline) reject(where, "the collider is not an outline");
    replacePart(w, c, part, loops, where);
    w.refreshArea(c);
}

void PhysicsWorld::setOutlineParts(ColliderId id,
                                   std::span<const std::pair<std::uint32_t, OutlineLoops>> parts) {
    Impl& w = *impl_;
    Impl::Collider& c = w.collider(id, "setOutlineParts");
    const CallSite where{"setOutlineParts", "collider", id};
    if (!c.outline) reject(where, "the collider is not an outline");
    try {
        for (const auto& [part, loops] : parts)
            replacePart(w, c, part, loops, where);
    } catch (...) {
        w.refreshArea(c); // the parts swapped in before the faulty one stay
        throw;
    }
    w.refreshArea(c); // once: it goes over every piece
    // Box2D buffers every new shape until the next step pairs it up, and removing a shape scans
    // that buffer: a whole map's shapes removed before any step (a scene that fails to start, a
    // test) would scan it once per shape. Pairing now empties it; the pairs are the ones the next
    // step would make, and no contact event comes before that step.
    const_cast<b2ContactManager&>(w.world.GetContactManager()).FindNewContacts();
}

} // namespace hex
