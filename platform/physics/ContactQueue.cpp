#include "platform/physics/ContactQueue.h"

#include <algorithm>
#include <utility>

#include "platform/physics/FixtureTag.h"

namespace hex {
namespace {

ColliderId idOf(b2Fixture* fixture) {
    return colliderIdOf(fixture);
}

std::uint64_t keyOf(ColliderId a, ColliderId b) {
    return (std::uint64_t{a} << 32) | b;
}

// Ids of the contact's colliders, smaller first; `flipped` when Box2D holds them the other way
// round, which turns its A-to-B normal around.
struct OrderedIds {
    ColliderId a;
    ColliderId b;
    bool flipped;
};

OrderedIds orderedIds(b2Contact* contact) {
    ColliderId a = idOf(contact->GetFixtureA());
    ColliderId b = idOf(contact->GetFixtureB());
    if (a < b) return {a, b, false};
    return {b, a, true};
}

bool isTrigger(b2Contact* contact) {
    return contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
}

void fillPoints(b2Contact* contact, bool flipped, ContactEvent& event) {
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    event.pointCount = contact->GetManifold()->pointCount;
    for (int i = 0; i < event.pointCount; ++i)
        event.points[i] = {world.points[i].x, world.points[i].y};
    event.normal =
        flipped ? glm::vec2(-world.normal.x, -world.normal.y) : glm::vec2(world.normal.x, world.normal.y);
}

ContactEvent makeEvent(ContactKind kind, bool trigger, std::uint64_t key) {
    ContactEvent event;
    event.kind = kind;
    event.trigger = trigger;
    event.colliderA = static_cast<ColliderId>(key >> 32);
    event.colliderB = static_cast<ColliderId>(key & 0xFFFFFFFFu);
    return event;
}

} // namespace

ContactQueue::ContactQueue() {
    // Room for a crowd's pairs and their events from the start, so play does not grow the lists.
    constexpr std::size_t kUsualPairs = 1024;
    pairs_.reserve(kUsualPairs);
    events_.reserve(kUsualPairs);
    pending_.reserve(kUsualPairs);
}

std::vector<ContactQueue::Pair>::iterator ContactQueue::find(std::uint64_t key) {
    return std::lower_bound(pairs_.begin(), pairs_.end(), key,
                            [](const Pair& pair, std::uint64_t k) { return pair.key < k; });
}

void ContactQueue::BeginContact(b2Contact* contact) {
    const OrderedIds ids = orderedIds(contact);
    const std::uint64_t key = keyOf(ids.a, ids.b);
    auto it = find(key);
    if (it != pairs_.end() && it->key == key) {
        ++it->contacts;
        it->held = false; // a held pair touching again simply carries on
        return;
    }
    const bool trigger = isTrigger(contact);
    Pair pair{key};
    pair.contacts = 1;
    pair.trigger = trigger;
    pair.stays = wantsStayEvents(contact->GetFixtureA()) || wantsStayEvents(contact->GetFixtureB());
    pairs_.insert(it, pair);
    ++freshPairs_;
    stayingPairs_ += pair.stays;
    ContactEvent event = makeEvent(ContactKind::Begin, trigger, key);
    if (!trigger) fillPoints(contact, ids.flipped, event);
    out().push_back(event);
}

// Box2D calls this for touching solid contacts only, before it solves them; a disabled contact
// is left out of this step's solve and enabled again before the next PreSolve.
void ContactQueue::PreSolve(b2Contact* contact, const b2Manifold*) {
    if (reportsOnly(contact->GetFixtureA()) || reportsOnly(contact->GetFixtureB()))
        contact->SetEnabled(false);
}

void ContactQueue::EndContact(b2Contact* contact) {
    const OrderedIds ids = orderedIds(contact);
    const std::uint64_t key = keyOf(ids.a, ids.b);
    auto it = find(key);
    if (it == pairs_.end() || it->key != key) return;
    if (--it->contacts > 0) return;
    if (holding_) {
        it->held = true;
        anyHeld_ = true;
        return;
    }
    out().push_back(makeEvent(ContactKind::End, it->trigger, key));
    stayingPairs_ -= it->stays;
    pairs_.erase(it);
}

void ContactQueue::beginStep() {
    events_.clear();
    events_.insert(events_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    inStep_ = true;
}

void ContactQueue::endStep(b2World& world) {
    if (std::exchange(anyHeld_, false)) {
        for (const Pair& pair : pairs_)
            if (pair.held && pair.contacts == 0)
                events_.push_back(makeEvent(ContactKind::End, pair.trigger, pair.key));
        std::erase_if(pairs_, [this](const Pair& pair) {
            const bool ends = pair.held && pair.contacts == 0;
            if (ends) stayingPairs_ -= pair.stays;
            return ends;
        });
    }
    if (std::exchange(freshPairs_, 0) == 0 && stayingPairs_ == 0) {
        inStep_ = false;
        return; // every pair has had its first step and none asks for Stay events
    }

    // Solid Stays whose points must be worked out from Box2D's contacts this step.
    int unknownPoints = 0;
    int solidStays = 0;
    for (Pair& pair : pairs_) {
        pair.stayEvent = -1;
        if (pair.fresh || !pair.stays) {
            pair.fresh = false;
            pair.asleepPoints = false;
            continue;
        }
        pair.stayEvent = static_cast<int>(events_.size());
        events_.push_back(makeEvent(ContactKind::Stay, pair.trigger, pair.key));
        if (pair.trigger) continue;
        ++solidStays;
        if (!pair.asleepPoints) ++unknownPoints;
    }
    // Points of a solid Stay come from the first of its touching contacts in Box2D's list, which
    // is in a fixed order for a given history. A contact between two sleeping bodies is passed
    // over while its pair still has the points it had when they fell asleep.
    for (b2Contact* contact = solidStays ? world.GetContactList() : nullptr; contact;
         contact = contact->GetNext()) {
        if (!contact->IsTouching() || isTrigger(contact)) continue;
        const bool asleep =
            !contact->GetFixtureA()->GetBody()->IsAwake() && !contact->GetFixtureB()->GetBody()->IsAwake();
        if (asleep && unknownPoints == 0) continue;
        const OrderedIds ids = orderedIds(contact);
        const std::uint64_t key = keyOf(ids.a, ids.b);
        auto it = find(key);
        if (it == pairs_.end() || it->key != key || it->stayEvent < 0) continue;
        ContactEvent& stay = events_[static_cast<std::size_t>(it->stayEvent)];
        if (stay.pointCount != 0 || (asleep && it->asleepPoints)) continue;
        fillPoints(contact, ids.flipped, stay);
        if (!it->asleepPoints) --unknownPoints;
        it->asleepPoints = asleep;
        it->pointCount = stay.pointCount;
        it->points = stay.points;
        it->normal = stay.normal;
    }
    for (const Pair& pair : pairs_) {
        if (pair.stayEvent < 0 || !pair.asleepPoints) continue;
        ContactEvent& stay = events_[static_cast<std::size_t>(pair.stayEvent)];
        if (stay.pointCount != 0) continue;
        stay.pointCount = pair.pointCount;
        stay.points = pair.points;
        stay.normal = pair.normal;
    }
    inStep_ = false;
}

void ContactQueue::releaseHeld(ColliderId id) {
    auto released = [id](const Pair& pair) {
        const bool mine = static_cast<ColliderId>(pair.key >> 32) == id ||
                          static_cast<ColliderId>(pair.key & 0xFFFFFFFFu) == id;
        return mine && pair.held && pair.contacts == 0;
    };
    for (const Pair& pair : pairs_)
        if (released(pair)) {
            pending_.push_back(makeEvent(ContactKind::End, pair.trigger, pair.key));
            stayingPairs_ -= pair.stays;
        }
    std::erase_if(pairs_, released);
}

void ContactQueue::restay(ColliderId id, const std::function<bool(ColliderId)>& wantsStays) {
    for (Pair& pair : pairs_) {
        const auto a = static_cast<ColliderId>(pair.key >> 32);
        const auto b = static_cast<ColliderId>(pair.key & 0xFFFFFFFFu);
        if (a != id && b != id) continue;
        stayingPairs_ -= pair.stays;
        pair.stays = wantsStays(a) || wantsStays(b);
        stayingPairs_ += pair.stays;
        pair.asleepPoints = false;
    }
}

} // namespace hex
