#pragma once
// Turns Box2D's begin/end callbacks into per-collider-pair contact events. Box2D reports one
// contact per pair of shape children, so a box resting across two edges of a chain has two;
// the queue counts them and reports a pair once: Begin when its first contact starts touching,
// End when its last one stops, Stay after every later step in between.
//
// Box2D calls the listener from inside Step, DestroyBody, DestroyFixture, SetEnabled and
// Refilter. The queue only records: it reads stable collider ids from fixture user data and
// never keeps a fixture or contact pointer past the call.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include <box2d/box2d.h>

#include "platform/physics/PhysicsTypes.h"

namespace hex {

class ContactQueue final : public b2ContactListener {
public:
    ContactQueue();

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    // A pair with a report-only collider (ColliderDef::reportOnly) touches without a response.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // Around b2World::Step. beginStep drops the last step's events and takes over those raised
    // between steps; endStep adds the Stay events of the pairs still touching, in pair order.
    void beginStep();
    void endStep(b2World& world);

    // While set, a pair whose last contact ends is held instead of ended: the caller is
    // replacing a collider's shape, and the pair carries on if the new shape touches at the
    // next step. Held pairs that do not touch again end at that step.
    void setHolding(bool holding) { holding_ = holding; }
    // Ends at once (between steps) the held pairs of a collider that leaves the simulation.
    void releaseHeld(ColliderId id);
    // The collider `id` asks for Stay events or stops asking (its fixtures already say which):
    // its pairs take that up, with `wantsStays` telling what the other side of each asks for.
    void restay(ColliderId id, const std::function<bool(ColliderId)>& wantsStays);

    std::span<const ContactEvent> events() const { return events_; }

private:
    struct Pair {
        std::uint64_t key;
        std::uint16_t contacts = 0; // touching Box2D contacts of this pair
        bool trigger = false;
        bool stays = false; // one of its colliders asks for Stay events
        bool fresh = true;  // began during the current step: no Stay for it yet
        bool held = false;
        // The points of its last Stay, kept while both bodies sleep: Box2D updates no contact
        // then, so working them out again would give the same numbers.
        bool asleepPoints = false;
        int stayEvent = -1; // index of its Stay event in events_ during endStep, or -1
        int pointCount = 0;
        std::array<glm::vec2, 2> points{};
        glm::vec2 normal{0.0f};
    };

    std::vector<Pair>::iterator find(std::uint64_t key);
    std::vector<ContactEvent>& out() { return inStep_ ? events_ : pending_; }

    std::vector<Pair> pairs_; // sorted by key
    std::vector<ContactEvent> events_;
    std::vector<ContactEvent> pending_;
    bool inStep_ = false;
    bool holding_ = false;
    bool anyHeld_ = false; // a pair was held since the last endStep
    // What lets endStep pass over the pairs of a settled crowd without a look at each: pairs made
    // since the last endStep (some may have ended again), and pairs with `stays` set.
    std::size_t freshPairs_ = 0;
    std::size_t stayingPairs_ = 0;
};

} // namespace hex
