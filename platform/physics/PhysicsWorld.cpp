/*
 * Advances the Box2D world step by step and holds the helpers that other calls share: argument
 * checks, id lookups, joining and leaving of fixtures, and waking. Forces and moves asked for
 * between steps wait in stepQueue. prepareStep turns them into Box2D forces and velocities,
 * world.Step runs, then finishStep restores what a move overrode and puts frozen axes back.
 * Contact callbacks of the step fall between the listener's beginStep and endStep, and step ends
 * by listing the bodies that may have moved.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <type_traits>

#include "platform/physics/FixtureTag.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/physics/WorldState.h"

namespace hex {

namespace {

constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;

std::string str(glm::vec2 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

// Serves const and non-const tables alike, since auto& keeps the constness of the record found. A
// missing id throws with text such as "PhysicsWorld::setVelocity: no body 12".
template <class Slots> auto& lookup(Slots& slots, std::uint32_t id, const char* where, const char* kind) {
    auto* record = slots.find(id);
    if (!record)
        throw std::out_of_range(std::string("PhysicsWorld::") + where + ": no " + kind + " " +
                                std::to_string(id));
    return *record;
}

} // namespace

// A negative part or loop is left out, while 0 is printed: "PhysicsWorld::setOutlinePart(collider
// 7) part 2 loop 0".
std::string CallSite::text() const {
    std::string out = std::string("PhysicsWorld::") + call;
    if (kind) out += std::string("(") + kind + " " + std::to_string(id) + ")";
    if (part >= 0) out += " part " + std::to_string(part);
    if (loop >= 0) out += " loop " + std::to_string(loop);
    return out;
}

void reject(const CallSite& site, const std::string& what) {
    throw std::invalid_argument(site.text() + ": " + what);
}

void requireFinite(float value, const CallSite& site, const char* what) {
    if (!std::isfinite(value))
        reject(site, std::string(what) + " " + std::to_string(value) + " is not finite");
}

void requireFinite(glm::vec2 value, const CallSite& site, const char* what) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y))
        reject(site, std::string(what) + " " + str(value) + " is not finite");
}

// Finiteness is checked first because a NaN compares false with everything and would slip through
// the range test. The limit itself is allowed.
void requireInWorld(glm::vec2 value, const CallSite& site, const char* what) {
    requireFinite(value, site, what);
    if (std::abs(value.x) > kWorldExtent || std::abs(value.y) > kWorldExtent)
        reject(site, std::string(what) + " " + str(value) + " is outside the world (+-" +
                         std::to_string(kWorldExtent) + ")");
}

PhysicsWorld::Impl::Impl(glm::vec2 gravity) : world(toB2(gravity)) {
    // Box2D keeps the listener's address, so an Impl must stay where it was built. Moving a
    // PhysicsWorld moves only the pointer to it.
    world.SetContactListener(&contacts);
    // Room for a crowd from the start: the step's lists then keep their memory through play.
    constexpr std::size_t kUsualBodies = 1024;
    movers.reserve(kUsualBodies);
    awakeBefore.reserve(kUsualBodies);
    moved.reserve(kUsualBodies);
    stepQueue.reserve(kUsualBodies);
    frozen.reserve(kUsualBodies);
}

PhysicsWorld::Impl::Body& PhysicsWorld::Impl::body(BodyId id, const char* where) {
    return lookup(bodies, id, where, "body");
}
const PhysicsWorld::Impl::Body& PhysicsWorld::Impl::body(BodyId id, const char* where) const {
    return lookup(bodies, id, where, "body");
}
PhysicsWorld::Impl::Collider& PhysicsWorld::Impl::collider(ColliderId id, const char* where) {
    return lookup(colliders, id, where, "collider");
}
const PhysicsWorld::Impl::Collider& PhysicsWorld::Impl::collider(ColliderId id, const char* where) const {
    return lookup(colliders, id, where, "collider");
}

// With no group set, Box2D lets two fixtures collide only when each one's category bit is in the
// other's mask, so both sides need the current matrix row. Layer 3 gets category bit 8.
b2Filter PhysicsWorld::Impl::filterFor(int layer) const {
    b2Filter filter;
    filter.categoryBits = layerBit(layer);
    filter.maskBits = layers.row(layer);
    return filter;
}

b2Shape& PhysicsWorld::Impl::Piece::shape() {
    return std::visit(
        [](auto& inPlace) -> b2Shape& {
            if constexpr (std::is_base_of_v<b2Shape, std::decay_t<decltype(inPlace)>>)
                return inPlace;
            else
                return *inPlace;
        },
        held);
}

PhysicsWorld::Impl::Piece PhysicsWorld::Impl::makePiece(std::uint32_t part, PieceShape shape) {
    Piece piece;
    piece.part = part;
    piece.held = std::move(shape);
    frame(piece);
    return piece;
}

// The box is in the body's own frame, so it stays right when the body moves. The first child fills
// it, since a fresh b2AABB holds no values to combine with.
void PhysicsWorld::Impl::frame(Piece& piece) {
    const b2Shape& shape = piece.shape();
    b2Transform identity;
    identity.SetIdentity();
    shape.ComputeAABB(&piece.localBox, identity, 0);
    for (int32 child = 1; child < shape.GetChildCount(); ++child) {
        b2AABB box;
        shape.ComputeAABB(&box, identity, child);
        piece.localBox.Combine(box);
    }
}

// Appends to the body's singly linked list. Walks stop at kNoCollider, so the new tail's
// nextOnBody must hold that.
void PhysicsWorld::Impl::link(Body& b, ColliderId id) {
    if (b.lastCollider == kNoCollider)
        b.firstCollider = id;
    else
        colliders.at(b.lastCollider).nextOnBody = id;
    b.lastCollider = id;
}

// The id must be on this body's list, or the walk runs past its end. Taking 5 out of 3, 5, 9 makes
// 9 follow 3; taking out 9 makes 5 the last.
void PhysicsWorld::Impl::unlink(Body& b, ColliderId id) {
    ColliderId before = kNoCollider;
    for (ColliderId at = b.firstCollider; at != id; at = colliders.at(at).nextOnBody)
        before = at;
    const ColliderId after = colliders.at(id).nextOnBody;
    (before == kNoCollider ? b.firstCollider : colliders.at(before).nextOnBody) = after;
    if (b.lastCollider == id) b.lastCollider = before;
}

// The pieces must not be joined already, as their old fixture pointers would be overwritten and
// lost.
void PhysicsWorld::Impl::join(const Collider& c, std::span<Piece> pieces) {
    b2FixtureDef def;
    def.friction = c.def.friction;
    def.restitution = c.def.restitution;
    def.density = c.def.density;
    def.isSensor = c.def.isTrigger;
    def.filter = filterFor(c.def.layer);
    def.userData.pointer = fixtureTag(c.def.id, c.def.reportOnly, c.def.stayEvents);
    b2Body* body = bodies.at(c.body).body;
    for (Piece& piece : pieces) {
        // CreateFixture copies the shape, so this pointer needs to last only for the call.
        def.shape = &piece.shape();
        piece.fixture = body->CreateFixture(&def);
    }
    wakeAround(pieces);
}

// Box2D ends the piece's touching contacts through the listener during this call, not at the next
// step.
void PhysicsWorld::Impl::leave(Piece& piece) {
    piece.fixture->GetBody()->DestroyFixture(piece.fixture);
    piece.fixture = nullptr;
}

void PhysicsWorld::Impl::joinAll(Collider& c) {
    join(c, c.pieces());
}

void PhysicsWorld::Impl::leaveAll(Collider& c) {
    // Last loop first: Box2D keeps a body's fixtures newest first and looks each one up from the
    // front, so this order takes each loop at once, where the other would walk the list every
    // time. A loop's edges go in their own order, as a chain gives up its children, so that the
    // broad phase hands out the same proxies afterwards.
    const std::span<Piece> pieces = c.pieces();
    // With loops ending at pieces 2 and 6 of 7, the first pass takes 3 to 6 and the second 0 to 2.
    std::size_t end = pieces.size();
    while (end > 0) {
        std::size_t begin = end - 1;
        while (begin > 0 && !pieces[begin - 1].endsLoop)
            --begin;
        for (std::size_t i = begin; i < end; ++i)
            leave(pieces[i]);
        end = begin;
    }
}

// Brings the collider's entry in areas in line with its pieces and its body's pose, so it must run
// again after either changes. areaProxy is -1 while there is no entry.
void PhysicsWorld::Impl::refreshArea(Collider& c) {
    const std::span<const Piece> pieces = c.pieces();
    if (!c.solidAt || pieces.empty()) {
        if (c.areaProxy >= 0) areas.remove(c.areaProxy);
        c.areaProxy = -1;
        return;
    }
    b2AABB local = pieces.front().localBox;
    for (const Piece& piece : pieces)
        local.Combine(piece.localBox);
    const b2Transform& xf = bodies.at(c.body).body->GetTransform();
    const b2Vec2 corners[] = {local.lowerBound,
                              {local.upperBound.x, local.lowerBound.y},
                              local.upperBound,
                              {local.lowerBound.x, local.upperBound.y}};
    b2AABB box;
    box.lowerBound = box.upperBound = b2Mul(xf, corners[0]);
    // All four corners count once the body is turned. A box from (0, 0) to (2, 1) turned by 45
    // degrees spans x from -0.71 to 1.41, where its lower and upper corners alone would give 0 to
    // 0.71.
    for (const b2Vec2& corner : corners) {
        const b2Vec2 p = b2Mul(xf, corner);
        box.lowerBound = b2Min(box.lowerBound, p);
        box.upperBound = b2Max(box.upperBound, p);
    }
    if (c.areaProxy >= 0)
        areas.move(c.areaProxy, box);
    else
        c.areaProxy = areas.add(c.def.id, box);
}

void PhysicsWorld::Impl::wakeContacts(b2Body* body) {
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next)
        edge->other->SetAwake(true);
}

// Merges fixture boxes until a piece marked endsLoop, then wakes once for the whole loop. The last
// piece of each loop must therefore carry the mark.
void PhysicsWorld::Impl::wakeAround(std::span<const Piece> pieces) {
    b2AABB reach;
    bool open = false; // `reach` holds the loop under way
    for (const Piece& piece : pieces) {
        const b2Fixture* fixture = piece.fixture;
        if (!fixture) continue;
        for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
            if (open)
                reach.Combine(fixture->GetAABB(child));
            else
                reach = fixture->GetAABB(child);
            open = true;
        }
        if (!piece.endsLoop) continue;
        open = false;
        b2Body* owner = const_cast<b2Body*>(fixture->GetBody());
        if (!owner->IsEnabled()) continue;
        // Box2D updates a contact when one of its bodies is awake and not static, so waking the
        // owner is enough here.
        if (owner->GetType() != b2_staticBody) {
            owner->SetAwake(true);
            continue;
        }
        // A static shape touches only bodies that can move; wake those its box reaches.
        struct Waker : b2QueryCallback {
            bool ReportFixture(b2Fixture* found) override {
                found->GetBody()->SetAwake(true);
                return true;
            }
        } waker;
        world.QueryAABB(&waker, reach);
    }
}

void PhysicsWorld::Impl::wakeAround(const Body& b) {
    if (!b.body->IsEnabled() || !b.body->GetFixtureList()) return;
    if (b.body->GetType() != b2_staticBody) {
        b.body->SetAwake(true);
        return;
    }
    for (ColliderId id = b.firstCollider; id != kNoCollider;) {
        const Collider& c = colliders.at(id);
        wakeAround(c.pieces());
        id = c.nextOnBody;
    }
}

glm::vec2 PhysicsWorld::Impl::masked(const Body& b, glm::vec2 velocity) const {
    if (b.constraints.freezePositionX) velocity.x = 0.0f;
    if (b.constraints.freezePositionY) velocity.y = 0.0f;
    return velocity;
}

// A move wins over forces: a body with both gets only the move, and finishStep drops the force.
// Ids of destroyed bodies may still be queued and are passed over. Requests on a disabled body are
// skipped here and cleared by finishStep, so they do not wait until it is enabled.
void PhysicsWorld::Impl::prepareStep(float dt) {
    for (BodyId id : stepQueue) {
        Body* found = bodies.find(id);
        if (!found) continue;
        Body& b = *found;
        if (!b.body->IsEnabled()) continue;
        if (b.hasMove) {
            glm::vec2 target = b.moveTarget;
            if (b.constraints.freezePositionX) target.x = b.held.x;
            if (b.constraints.freezePositionY) target.y = b.held.y;
            b.moving = true;
            b.savedVelocity = toGlm(b.body->GetLinearVelocity());
            b.savedGravityScale = b.body->GetGravityScale();
            b.body->SetGravityScale(0.0f);
            // Aims to cover the distance in one step: from x = 2 to 2.5 with dt 0.02 the speed is
            // 25. Gravity is off so that it does not bend the path.
            b.body->SetLinearVelocity(toB2((target - toGlm(b.body->GetPosition())) / dt));
            b.body->SetAwake(true);
        } else {
            b.body->ApplyForceToCenter(toB2(b.force), true);
        }
    }
}

// The moving flag is set only where prepareStep applied a move, so nothing stale is restored to a
// body it skipped. Restoring the old velocity also discards what contacts did to it during the
// step.
void PhysicsWorld::Impl::finishStep() {
    for (BodyId id : stepQueue) {
        Body* found = bodies.find(id);
        if (!found) continue;
        Body& b = *found;
        if (b.moving) {
            b.body->SetLinearVelocity(toB2(masked(b, b.savedVelocity)));
            b.body->SetGravityScale(b.savedGravityScale);
        }
        b.queued = b.hasMove = b.moving = false;
        b.force = glm::vec2(0.0f);
    }
    stepQueue.clear();

    // Runs after the moves are undone, so the frozen axes have the last word on position and
    // velocity.
    for (BodyId id : frozen) {
        Body& b = bodies.at(id);
        glm::vec2 p = toGlm(b.body->GetPosition());
        const glm::vec2 before = p;
        if (b.constraints.freezePositionX) p.x = b.held.x;
        if (b.constraints.freezePositionY) p.y = b.held.y;
        // Setting a transform makes Box2D update its broad phase, so a body that kept its place is
        // left alone.
        if (p != before) b.body->SetTransform(toB2(p), b.body->GetAngle());
        b.body->SetLinearVelocity(toB2(masked(b, toGlm(b.body->GetLinearVelocity()))));
    }
}

PhysicsWorld::PhysicsWorld(glm::vec2 gravity) {
    requireFinite(gravity, CallSite{"PhysicsWorld"}, "gravity");
    impl_ = std::make_unique<Impl>(gravity);
}

// Defined here, where Impl is complete, because unique_ptr must be able to delete it. A moved-from
// world has no Impl left to call into.
PhysicsWorld::~PhysicsWorld() = default;
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

void PhysicsWorld::setLayerName(int layer, std::string name) {
    impl_->layers.setName(layer, std::move(name));
}
const std::string& PhysicsWorld::layerName(int layer) const {
    return impl_->layers.name(layer);
}
int PhysicsWorld::layerIndex(std::string_view name) const {
    return impl_->layers.indexOf(name);
}
LayerMask PhysicsWorld::layerMask(std::initializer_list<std::string_view> names) const {
    return impl_->layers.mask(names);
}
bool PhysicsWorld::layersCollide(int a, int b) const {
    return impl_->layers.collides(a, b);
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    Impl& w = *impl_;
    if (w.layers.collides(a, b) == collide) return;
    w.layers.setCollide(a, b, collide);
    // Walk Box2D's own lists, not the id maps, so that the pairs found anew come in a fixed order.
    for (b2Body* body = w.world.GetBodyList(); body; body = body->GetNext()) {
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            const int layer = w.colliders.at(colliderIdOf(fixture)).def.layer;
            fixture->SetFilterData(w.filterFor(layer));
        }
        // A body asleep on a layer it no longer collides with must wake to fall.
        body->SetAwake(true);
    }
    // Refiltering does not make Box2D look for new pairs at the start of the next step, so newly
    // allowed contacts would begin a step late; a transform set (to the same pose) makes it look.
    if (b2Body* any = w.world.GetBodyList()) any->SetTransform(any->GetPosition(), any->GetAngle());
}

// The order matters: prepareStep wakes bodies before awakeBefore is taken, and finishStep puts
// frozen axes back before endStep looks at the world.
void PhysicsWorld::step(float dt) {
    if (!std::isfinite(dt) || dt <= 0.0f)
        reject(CallSite{"step"}, "dt " + std::to_string(dt) + " is not a positive time");
    Impl& w = *impl_;
    w.contacts.beginStep();
    w.prepareStep(dt);
    w.awakeBefore.clear();
    for (b2Body* body : w.movers)
        if (body->IsAwake() && body->IsEnabled()) w.awakeBefore.push_back(body);
    w.world.Step(dt, kVelocityIterations, kPositionIterations);
    // Box2D's profile covers the latest step only, so the sum is kept here.
    w.box2dStepMillis += w.world.GetProfile().step;
    w.finishStep();
    w.contacts.endStep(w.world);
    // Awake now, or fallen asleep during the step (after its last move). The bodies that were
    // awake before are a part of the movers in the same order, so one walk lists both by id.
    w.moved.clear();
    // With movers 1, 2, 3 of which 1 and 3 were awake before, the iterator waits at 3 while 2 is
    // judged by its present state alone. Both lists must keep the same order for this to work.
    auto before = w.awakeBefore.begin();
    for (b2Body* body : w.movers) {
        const bool wasAwake = before != w.awakeBefore.end() && *before == body;
        if (wasAwake) ++before;
        if (wasAwake || (body->IsAwake() && body->IsEnabled()))
            w.moved.push_back(static_cast<BodyId>(body->GetUserData().pointer));
    }
}

std::span<const BodyId> PhysicsWorld::movedBodies() const {
    return impl_->moved;
}

double PhysicsWorld::box2dStepMillis() const {
    return impl_->box2dStepMillis;
}

std::span<const ContactEvent> PhysicsWorld::events() const {
    return impl_->contacts.events();
}

} // namespace hex
