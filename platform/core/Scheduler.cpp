#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace hex {

void WaitFor::await_suspend(Routine::Handle handle) const {
    auto& promise = handle.promise();
    promise.scheduler->wait(promise.slot, kind, seconds);
}

Scheduler::~Scheduler() {
    clear();
}

void Scheduler::start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.release();
    if (!handle) return;
    if (!owner.isActiveAndEnabled()) {
        handle.destroy();
        return;
    }
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        keepRoomFor(slots_.capacity());
    }
    Slot& s = slots_[slot];
    s.handle = handle;
    s.owner = &owner;
    s.running = false;
    s.cancelled = false;
    s.prev = UINT32_MAX;
    s.next = owner.firstRoutine_;
    if (s.next != UINT32_MAX) slots_[s.next].prev = slot;
    owner.firstRoutine_ = slot;
    handle.promise().scheduler = this;
    handle.promise().slot = slot;
    ++running_;
    resume(slot);
}

void Scheduler::resume(std::uint32_t slot) {
    slots_[slot].running = true;
    Routine::Handle handle = slots_[slot].handle;
    handle.resume();
    // The vector may have grown inside the step: index again.
    Slot& s = slots_[slot];
    s.running = false;
    if (handle.done() || s.cancelled) {
        std::exception_ptr error = handle.promise().error;
        release(slot);
        if (error) std::rethrow_exception(error);
    }
}

void Scheduler::release(std::uint32_t slot) {
    Slot& s = slots_[slot];
    if (s.prev != UINT32_MAX)
        slots_[s.prev].next = s.next;
    else
        s.owner->firstRoutine_ = s.next;
    if (s.next != UINT32_MAX) slots_[s.next].prev = s.prev;
    s.handle.destroy();
    s.handle = {};
    s.owner = nullptr;
    ++s.generation;
    freeSlots_.push_back(slot);
    --running_;
}

void Scheduler::stopAll(Component& owner) {
    std::uint32_t slot = owner.firstRoutine_;
    while (slot != UINT32_MAX) {
        const std::uint32_t next = slots_[slot].next;
        if (slots_[slot].running)
            slots_[slot].cancelled = true;
        else
            release(slot);
        slot = next;
    }
}

void Scheduler::reserve(std::size_t sequences) {
    if (sequences <= slots_.capacity()) return;
    // Doubling, so that a scene made object by object takes room a few times, not each time.
    slots_.reserve(std::max(sequences, 2 * slots_.capacity()));
    keepRoomFor(slots_.capacity());
}

void Scheduler::keepRoomFor(std::size_t sequences) {
    // A sequence waits in one queue at a time, and a free slot was a sequence: with room for
    // every slot, only the slots' own growth (a new most of sequences at once) allocates.
    freeSlots_.reserve(sequences);
    for (std::vector<Waiting>* queue : {&physicsWaits_, &frameWaits_, &gameWaits_, &realWaits_})
        queue->reserve(sequences);
}

int Scheduler::runningCount(const Component& owner) const {
    int count = 0;
    for (std::uint32_t slot = owner.firstRoutine_; slot != UINT32_MAX; slot = slots_[slot].next)
        if (!slots_[slot].cancelled) ++count;
    return count;
}

void Scheduler::wait(std::uint32_t slot, WaitKind kind, float seconds) {
    if (slots_[slot].cancelled) return; // it is destroyed as soon as it returns to resume()
    const std::uint32_t generation = slots_[slot].generation;
    const Ticks now = clock_.inPhysics ? clock_.physics : clock_.game;
    switch (kind) {
    case WaitKind::PhysicsStep:
        physicsWaits_.push_back({slot, generation, 0, clock_.physicsSteps});
        break;
    case WaitKind::Frame:
        frameWaits_.push_back({slot, generation, 0, clock_.frames});
        break;
    case WaitKind::GameSeconds:
        gameWaits_.push_back({slot, generation, now + toTicks(seconds), clock_.frames});
        break;
    case WaitKind::RealSeconds:
        realWaits_.push_back({slot, generation, clock_.real + toTicks(seconds), clock_.frames});
        break;
    }
}

bool Scheduler::isCurrent(const Waiting& w) const {
    const Slot& s = slots_[w.slot];
    return s.generation == w.generation && s.handle && !s.cancelled;
}

void Scheduler::resumeQueue(std::vector<Waiting>& queue, bool (*ready)(const Waiting&, const Clock&)) {
    // Waits that begin while the queue is walked land behind `count` and wait for the next pass.
    const std::size_t count = queue.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Waiting w = queue[i];
        if (!isCurrent(w)) continue;
        if (ready(w, clock_)) {
            resume(w.slot);
        } else {
            queue[kept++] = w;
        }
    }
    // Move the waits added during the pass down behind the kept ones, in order.
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(kept),
                queue.begin() + static_cast<std::ptrdiff_t>(count));
}

void Scheduler::resumePhysicsWaits() {
    resumeQueue(physicsWaits_,
                [](const Waiting& w, const Clock& c) { return c.physicsSteps > w.afterCount; });
}

void Scheduler::resumeFrameWaits() {
    resumeQueue(frameWaits_, [](const Waiting& w, const Clock& c) { return c.frames > w.afterCount; });
    resumeQueue(gameWaits_,
                [](const Waiting& w, const Clock& c) { return c.frames > w.afterCount && c.game >= w.due; });
    resumeQueue(realWaits_,
                [](const Waiting& w, const Clock& c) { return c.frames > w.afterCount && c.real >= w.due; });
}

void Scheduler::clear() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].handle && !slots_[i].running) release(i);
    physicsWaits_.clear();
    frameWaits_.clear();
    gameWaits_.clear();
    realWaits_.clear();
}

} // namespace hex
