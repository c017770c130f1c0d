#pragma once
// Runs the timed sequences of a scene. Each running sequence has a slot that links it into the
// list of its owning component (so deactivation can stop all of them) and one entry in a wait
// queue. Queues keep the order in which waits began, so resumption is reproducible. Slots and
// queues are reused: a steady game allocates nothing here.
#include <cstdint>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Routine.h"

namespace hex {

class Component;

class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Runs the first step of the sequence now. A sequence of an inactive component is dropped.
    void start(Component& owner, Routine routine);
    void stopAll(Component& owner);
    int runningCount(const Component& owner) const;
    // Takes room now for `sequences` running at once (at least), so that starting and waiting
    // that many later does not allocate. The scene asks for one per object as objects are made.
    void reserve(std::size_t sequences);
    std::size_t runningCount() const { return running_; }

    // Called by the awaiters from inside a sequence.
    void wait(std::uint32_t slot, WaitKind kind, float seconds);

    // Phase hooks of the frame.
    void resumePhysicsWaits();
    void resumeFrameWaits();

    // Destroys every sequence (scene teardown).
    void clear();

private:
    struct Slot {
        Routine::Handle handle;
        Component* owner = nullptr;
        std::uint32_t generation = 0;
        std::uint32_t prev = UINT32_MAX, next = UINT32_MAX; // owner's list
        bool running = false;                               // inside resume(): it may not be destroyed now
        bool cancelled = false; // stopped while running: destroyed when it suspends
    };
    struct Waiting {
        std::uint32_t slot;
        std::uint32_t generation;
        Ticks due;                // for timed waits
        std::uint64_t afterCount; // frame or physics step count that must be passed
    };

    void resume(std::uint32_t slot);
    void release(std::uint32_t slot);
    void keepRoomFor(std::size_t sequences);
    bool isCurrent(const Waiting& w) const;
    void resumeQueue(std::vector<Waiting>& queue, bool (*ready)(const Waiting&, const Clock&));

    const Clock& clock_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Waiting> physicsWaits_, frameWaits_, gameWaits_, realWaits_;
    std::size_t running_ = 0;
};

} // namespace hex
