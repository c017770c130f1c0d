// What lets steady play run without the heap: coroutine frames come from chunks kept per size,
// and the scheduler takes room for one running sequence per object as objects are made, so
// sequences started and waiting in play find their frames and queue entries waiting.
#include <gtest/gtest.h>

#include <vector>

#include "platform/alloc/AllocationCounter.h"
#include "platform/core/FramePool.h"
#include "platform/serial/Describe.h"
#include "tests/support/TestScene.h"

namespace hex::test {
namespace {

// A frame size no engine sequence has, so this bucket's chunks are the test's own.
constexpr std::size_t kOddFrame = 1900;
// Every chunk holds at least this many frames (FramePool.cpp).
constexpr int kLeastFramesPerChunk = 4;

TEST(FramePool, ABucketThatRunsDryTakesAWholeChunkOfFramesAtOnce) {
    constexpr std::size_t kMostTaken = 10000;
    std::vector<void*> frames;
    frames.reserve(kMostTaken + kLeastFramesPerChunk); // so that only the pool can allocate below
    // Take frames until one comes from the heap: that was a new chunk.
    long before = heapAllocations();
    while (heapAllocations() == before) {
        before = heapAllocations();
        frames.push_back(framepool::allocate(kOddFrame));
        ASSERT_LT(frames.size(), kMostTaken) << "the bucket never ran dry";
    }
    before = heapAllocations();
    for (int i = 1; i < kLeastFramesPerChunk; ++i)
        frames.push_back(framepool::allocate(kOddFrame));
    EXPECT_EQ(heapAllocations() - before, 0) << "the rest of the chunk serves the next frames";
    for (void* frame : frames)
        framepool::release(frame, kOddFrame);
    before = heapAllocations();
    for (std::size_t i = 0; i < frames.size(); ++i)
        frames[i] = framepool::allocate(kOddFrame);
    EXPECT_EQ(heapAllocations() - before, 0) << "released frames are used again";
    for (void* frame : frames)
        framepool::release(frame, kOddFrame);
}

struct Waiter : Behaviour {
    static const ComponentType& type() {
        static const DescribedType d = Describe<Waiter>("Waiter").done();
        return d.type;
    }
};

Routine waitOnce(WaitFor wait) {
    co_await wait;
}

const WaitFor kWaits[] = {nextFrame(), nextPhysicsStep(), seconds(1.0f), realSeconds(1.0f)};

// A crowd of `count` objects, each starting one sequence of every kind of wait in turn.
struct Crowd : TestScene {
    explicit Crowd(int count) {
        for (int i = 0; i < count; ++i) {
            GameObject& o = scene.createObject("w" + std::to_string(i));
            waiters.push_back(o.AddComponent<Waiter>());
            scene.awaken(o);
        }
        scene.frame(0.0f);
    }
    void startAll() {
        for (std::size_t i = 0; i < waiters.size(); ++i)
            waiters[i]->StartCoroutine(waitOnce(kWaits[i % std::size(kWaits)]));
    }
    std::vector<Waiter*> waiters;
};

TEST(Scheduler, OneSequencePerObjectStartsAndWaitsWithoutAllocating) {
    constexpr int kCrowd = 200;
    {
        Crowd warm(kCrowd); // frames for a crowd's sequences, kept when the scene goes
        warm.startAll();
    }
    Crowd crowd(kCrowd);
    const long before = heapAllocations();
    crowd.startAll();
    EXPECT_EQ(heapAllocations() - before, 0);
    EXPECT_EQ(crowd.scene.scheduler().runningCount(), static_cast<std::size_t>(kCrowd));
}

} // namespace
} // namespace hex::test
