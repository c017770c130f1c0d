// Timed sequences and calls by name: when they resume, what stops them.
#include <gtest/gtest.h>

#include "platform/serial/Describe.h"
#include "tests/support/TestScene.h"

namespace hex::test {
namespace {

// Runs whatever sequence a test hands it and records the game time of each step.
struct Sequencer : Behaviour {
    // The description is built on the first call and kept in a static, so the returned reference
    // stays valid. Registering "Ping" here is what lets Invoke and InvokeRepeating find the method
    // by its name.
    static const ComponentType& type() {
        static const DescribedType d = Describe<Sequencer>("Sequencer").op("Ping", &Sequencer::Ping).done();
        return d.type;
    }
    // Labels in the order in which the sequence reached them; the tests read from them how far it
    // got.
    std::vector<std::string> steps;
    int pings = 0;
    void Ping() { ++pings; }
    void mark(const std::string& what) { steps.push_back(what); }
};

struct SequenceWorld : TestScene {
    // The closing frame has zero length, so tests begin with a started behaviour and no game time
    // spent.
    SequenceWorld() {
        GameObject& o = scene.createObject("seq");
        seq = o.AddComponent<Sequencer>();
        scene.awaken(o);
        scene.frame(0.0f); // Start has run
    }
    Sequencer* seq;
};

// Code before the first co_await runs as soon as the sequence starts. The wait is copied into the
// coroutine, but the behaviour is held by reference and must outlive it. With times = 1 a finished
// run leaves two labels.
Routine waitThenMark(Sequencer& s, WaitFor wait, int times) {
    s.mark("begin");
    for (int i = 0; i < times; ++i) {
        co_await wait;
        s.mark("step " + std::to_string(i + 1));
    }
}

TEST(TimedSequence, FirstStepRunsInsideTheStartCall) {
    SequenceWorld w;
    w.seq->StartCoroutine(waitThenMark(*w.seq, nextFrame(), 1));
    EXPECT_EQ(w.seq->steps, std::vector<std::string>{"begin"});
    w.scene.frame(0.02f);
    EXPECT_EQ(w.seq->steps.back(), "step 1");
}

// The coroutine is created before StartCoroutine can refuse it, so the empty list also shows that
// creating one runs none of its body.
TEST(TimedSequence, StartingOnAnInactiveBehaviourDoesNothing) {
    SequenceWorld w;
    w.seq->gameObject().SetActive(false);
    w.seq->StartCoroutine(waitThenMark(*w.seq, nextFrame(), 1));
    EXPECT_TRUE(w.seq->steps.empty());
    EXPECT_EQ(w.scene.scheduler().runningCount(), 0u);
}

struct WaitCase {
    const char* name;
    WaitFor wait;
    float frameTime;
    float timeScale;
    int framesUntilResume; // -1: never within 50 frames
};

class WaitTiming : public ::testing::TestWithParam<WaitCase> {};

// Plays frames until the second label appears and notes that frame's number, counting from 1. The
// loop ends at the first resume or after 50 frames, which leaves -1.
TEST_P(WaitTiming, ResumesInTheFirstFrameWhoseClockReadsTheDueTime) {
    const WaitCase& c = GetParam();
    SequenceWorld w;
    w.scene.setTimeScale(c.timeScale);
    w.seq->StartCoroutine(waitThenMark(*w.seq, c.wait, 1));
    int resumedAt = -1;
    for (int frame = 1; frame <= 50 && resumedAt < 0; ++frame) {
        w.scene.frame(c.frameTime);
        if (w.seq->steps.size() == 2) resumedAt = frame;
    }
    EXPECT_EQ(resumedAt, c.framesUntilResume);
}

// At 0.03 s per frame three frames reach only 0.09 s, so a 0.1 s wait ends in the fourth. At half
// speed each 0.02 s frame adds 0.01 s of game time, hence 10. A physics step needs 0.02 s, so
// frames of 0.01 s bring one every second frame. With time frozen, only real seconds and
// next-frame waits still end.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaitTiming,
    ::testing::Values(WaitCase{"GameSeconds", seconds(0.1f), 0.02f, 1.0f, 5},
                      WaitCase{"GameSecondsUneven", seconds(0.1f), 0.03f, 1.0f, 4},
                      WaitCase{"GameSecondsZeroWaitsOneFrame", seconds(0.0f), 0.02f, 1.0f, 1},
                      WaitCase{"GameSecondsFrozen", seconds(0.1f), 0.02f, 0.0f, -1},
                      WaitCase{"GameSecondsHalfSpeed", seconds(0.1f), 0.02f, 0.5f, 10},
                      WaitCase{"RealSecondsIgnoreFrozenTime", realSeconds(0.1f), 0.02f, 0.0f, 5},
                      WaitCase{"NextFrame", nextFrame(), 0.02f, 1.0f, 1},
                      WaitCase{"NextFrameFrozen", nextFrame(), 0.02f, 0.0f, 1},
                      WaitCase{"PhysicsStep", nextPhysicsStep(), 0.02f, 1.0f, 1},
                      WaitCase{"PhysicsStepNeedsAStep", nextPhysicsStep(), 0.01f, 1.0f, 2},
                      WaitCase{"PhysicsStepFrozen", nextPhysicsStep(), 0.02f, 0.0f, -1}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(TimedSequence, PhysicsStepWaitsAdvanceOncePerStepWithinAFrame) {
    SequenceWorld w;
    w.seq->StartCoroutine(waitThenMark(*w.seq, nextPhysicsStep(), 3));
    w.scene.frame(0.06f); // three steps in one frame: one wait each
    EXPECT_EQ(w.seq->steps, (std::vector<std::string>{"begin", "step 1", "step 2", "step 3"}));
}

// A coroutine lambda reaches its captures through the closure object, so tagged and order must
// live until both sequences finish, which they do in the single frame below. The id is a parameter
// and is copied into each coroutine.
TEST(TimedSequence, SeveralSequencesOfOneBehaviourRunSideBySideInStartOrder) {
    SequenceWorld w;
    std::vector<int> order;
    auto tagged = [&](int id) -> Routine {
        co_await nextFrame();
        order.push_back(id);
    };
    w.seq->StartCoroutine(tagged(1));
    w.seq->StartCoroutine(tagged(2));
    w.scene.frame(0.02f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// The sequence waits 0.05 s, so after one frame of 0.02 s it has only its first label, while the
// repeating call has already fired.
TEST(TimedSequence, DeactivationStopsSequencesAndRepeatingCallsForGood) {
    SequenceWorld w;
    w.seq->StartCoroutine(waitThenMark(*w.seq, seconds(0.05f), 5));
    w.seq->InvokeRepeating("Ping", 0.0f, 0.02f);
    w.scene.frame(0.02f);
    const int pings = w.seq->pings;
    EXPECT_GT(pings, 0);
    w.seq->gameObject().SetActive(false);
    EXPECT_EQ(w.scene.scheduler().runningCount(*w.seq), 0);
    // Waking the object again must not revive anything. The 20 frames cover 0.4 s, far beyond both
    // the wait and the period, so a leftover would show itself.
    w.seq->gameObject().SetActive(true);
    for (int i = 0; i < 20; ++i)
        w.scene.frame(0.02f);
    EXPECT_EQ(w.seq->steps, std::vector<std::string>{"begin"});
    EXPECT_EQ(w.seq->pings, pings);
}

// The stop comes from inside the running coroutine, whose frame is still in use at that moment. It
// may run on to its next co_await but must not be resumed from there.
TEST(TimedSequence, ASequenceThatStopsItsOwnBehaviourEndsSafely) {
    SequenceWorld w;
    // The lambda captures nothing and takes the behaviour as a parameter, so the coroutine does
    // not depend on the closure object.
    auto selfStopping = [](Sequencer& s) -> Routine {
        co_await nextFrame();
        s.mark("stopping");
        s.gameObject().SetActive(false); // stops this very sequence
        co_await nextFrame();
        s.mark("never");
    };
    w.seq->StartCoroutine(selfStopping(*w.seq));
    w.scene.frame(0.02f);
    w.scene.frame(0.02f);
    EXPECT_EQ(w.seq->steps, std::vector<std::string>{"stopping"});
    EXPECT_EQ(w.scene.scheduler().runningCount(), 0u);
}

TEST(TimedSequence, StopAllCoroutinesEndsOnlyThatBehavioursSequences) {
    SequenceWorld w;
    GameObject& o = w.scene.createObject("other");
    auto* other = o.AddComponent<Sequencer>();
    w.scene.awaken(o);
    w.seq->StartCoroutine(waitThenMark(*w.seq, nextFrame(), 1));
    other->StartCoroutine(waitThenMark(*other, nextFrame(), 1));
    // Both sequences are waiting for the same frame here; one keeps just its first label and the
    // other goes on to its second.
    w.seq->StopAllCoroutines();
    w.scene.frame(0.02f);
    EXPECT_EQ(w.seq->steps.size(), 1u);
    EXPECT_EQ(other->steps.size(), 2u);
}

// A period of 0 stands for a single Invoke; anything above it selects InvokeRepeating.
struct RepeatCase {
    const char* name;
    float delay, period, frameTime;
    int frames;
    int expectedPings;
};

class RepeatingCalls : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatingCalls, FireAfterTheDelayThenEveryPeriodOfGameTime) {
    const RepeatCase& c = GetParam();
    SequenceWorld w;
    if (c.period > 0)
        w.seq->InvokeRepeating("Ping", c.delay, c.period);
    else
        w.seq->Invoke("Ping", c.delay);
    for (int i = 0; i < c.frames; ++i)
        w.scene.frame(c.frameTime);
    EXPECT_EQ(w.seq->pings, c.expectedPings);
}

// Repeating covers 25 frames of 0.02 s, or 0.5 s, with calls at 0.1, 0.2, 0.3, 0.4 and 0.5. In
// LongFrameCatchesUp one frame of 0.3 s owes the calls at 0, 0.05 and so on up to 0.3, seven in
// all, and none is dropped.
INSTANTIATE_TEST_SUITE_P(Cases, RepeatingCalls,
                         ::testing::Values(RepeatCase{"OnceAfterDelay", 0.1f, 0.0f, 0.02f, 10, 1},
                                           RepeatCase{"NotBeforeDelay", 0.1f, 0.0f, 0.02f, 4, 0},
                                           RepeatCase{"Repeating", 0.1f, 0.1f, 0.02f, 25, 5},
                                           RepeatCase{"LongFrameCatchesUp", 0.0f, 0.05f, 0.3f, 1, 7}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The throw comes from the Invoke call itself, without any frame, so a wrong name shows up where
// it is written.
TEST(RepeatingCalls, UnknownOperationIsAProgrammingError) {
    SequenceWorld w;
    EXPECT_THROW(w.seq->Invoke("Nope", 0.0f), std::logic_error);
}

} // namespace
} // namespace hex::test
