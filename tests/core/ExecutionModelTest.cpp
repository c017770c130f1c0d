// The frame of the execution model: which callbacks run, in what order, and when.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/serial/Describe.h"
#include "tests/support/TestScene.h"

namespace hex::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An object created inactive still gets Awake at once but no OnEnable. No frame is run, so
// everything in the log comes from creation itself.
TEST(ExecutionModel, CreationRunsAwakeThenOnEnableAtOnce) {
    TestScene t;
    t.probe("a");
    t.probe("b", nullptr, false);
    EXPECT_THAT(t.takeLog(), ElementsAre("a.Awake", "a.OnEnable", "b.Awake"));
}

// Both Starts come before the first physics step, each step visits all objects before the next
// begins, and Update runs once however many steps there were.
TEST(ExecutionModel, OneFrameRunsStartThenPhysicsStepsThenFrameCallbacks) {
    TestScene t;
    t.probe("a");
    t.probe("b");
    // Empties the log, so the creation callbacks do not appear in the expectation below.
    t.takeLog();
    t.scene.frame(0.04f); // two physics steps
    EXPECT_THAT(t.takeLog(), ElementsAre("a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate",
                                         "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update"));
}

// Makes a Probe "n" once, from the point of the frame a case names.
struct Maker : Behaviour {
    // The description is a function-local static, built on first use, so the returned reference
    // stays valid. The name given to op is the string Update passes to Invoke, so the two must be
    // kept the same.
    static const ComponentType& type() {
        static const DescribedType d = Describe<Maker>("Maker").op("Make", &Maker::Make).done();
        return d.type;
    }
    // Must be set before Make can run, which dereferences it unchecked.
    TestScene* world = nullptr;
    // Selects the point of the frame by its exact text, which Update and AfterStep compare
    // against; a value neither knows makes nothing.
    std::string when;
    bool made = false;
    void Make() {
        // Sets the flag and reads its old value in one go, so later calls do nothing. AfterStep
        // needs this, since it asks again after every step until Update clears the request.
        if (!std::exchange(made, true)) world->probe("n");
    }
    void Update() {
        if (when == "frame callback") Make();
        if (when == "timed sequence") StartCoroutine(MakeNextFrame());
        // Even with no delay the call does not run inside Update: the expected log shows s.Update
        // before n.Awake.
        if (when == "repeating call") Invoke("Make", 0.0f);
        // Clears the request after it is served, so a sequence or call is not started again each
        // frame.
        when.clear();
    }
    Routine MakeNextFrame() {
        // Suspends here, so Make runs in the following frame, not in the one that started the
        // sequence.
        co_await nextFrame();
        Make();
    }
};

struct AfterStep : SceneSystem {
    Maker* maker = nullptr;
    // Used as a hook that falls after the FixedUpdate callbacks of a step and before the frame's
    // Updates.
    void dispatchContacts(Scene&) override {
        if (maker->when == "physics step") maker->Make();
    }
};

struct SpawnCase {
    // Doubles as the value given to Maker and, with spaces replaced, as the test's name.
    const char* when;
    std::vector<std::string> frameWithSpawn; // log of the frame in which "n" is made
};

class SpawnDuringFrame : public ::testing::TestWithParam<SpawnCase> {};

TEST_P(SpawnDuringFrame, NewcomerStartsAtTheNextStartPointAndUpdatesFromTheNextFramePhase) {
    const SpawnCase& c = GetParam();
    TestScene t;
    GameObject& holder = t.scene.createObject("maker");
    Maker* maker = holder.AddComponent<Maker>();
    // Set before the object is awakened, so no callback can run without it.
    maker->world = &t;
    t.scene.awaken(holder);
    // The scene takes ownership, and the reference that comes back lets the pointer be filled in
    // before any step can use it.
    t.scene.addSystem(std::make_unique<AfterStep>()).maker = maker;
    t.probe("s");
    // A frame of no length lets s get its Start out of the way without a physics step, so the
    // measured frame holds only regular callbacks.
    t.scene.frame(0.0f);
    maker->when = c.when;
    t.takeLog();
    // Exactly one step long. The maker was created before s, so its Update runs first, which is
    // why a probe made there wakes before s.Update.
    t.scene.frame(0.02f);
    EXPECT_EQ(t.takeLog(), c.frameWithSpawn);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpawnDuringFrame,
    ::testing::Values(
        // Made after a physics step: Start right after that step, so its first Update is this frame's.
        SpawnCase{"physics step",
                  {"s.FixedUpdate", "n.Awake", "n.OnEnable", "n.Start", "s.Update", "n.Update"}},
        // Made in a frame callback, a resumed sequence or a repeating call: Start at the end of the frame.
        SpawnCase{"frame callback", {"s.FixedUpdate", "n.Awake", "n.OnEnable", "s.Update", "n.Start"}},
        SpawnCase{"repeating call", {"s.FixedUpdate", "s.Update", "n.Awake", "n.OnEnable", "n.Start"}}),
    [](const auto& testCase) {
        // GoogleTest does not accept spaces in test names, so "physics step" becomes physics_step.
        std::string name = testCase.param.when;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Kept out of the table above because a sequence needs one frame to start and another to resume.
// Frames of zero length keep FixedUpdate out of the log.
TEST(ExecutionModel, ObjectMadeByASequenceStartsAtTheEndOfTheFrameItResumesIn) {
    TestScene t;
    GameObject& holder = t.scene.createObject("maker");
    Maker* maker = holder.AddComponent<Maker>();
    maker->world = &t;
    t.scene.awaken(holder);
    t.probe("s");
    t.scene.frame(0.0f);
    maker->when = "timed sequence";
    t.scene.frame(0.0f); // the sequence starts and waits for the next frame
    t.takeLog();
    t.scene.frame(0.0f);
    EXPECT_THAT(t.takeLog(), ElementsAre("s.Update", "n.Awake", "n.OnEnable", "n.Start"));
    t.scene.frame(0.0f);
    EXPECT_THAT(t.takeLog(), ElementsAre("s.Update", "n.Update"));
}

// Start waits for the first start point at which the object is active. The two frames spent
// inactive neither run it nor use it up, and Awake is not repeated on activation.
TEST(ExecutionModel, PooledCopyDeactivatedAtOnceStartsOnlyAfterItsFirstSpawn) {
    TestScene t;
    Probe& copy = t.probe("p");
    copy.gameObject().SetActive(false); // what a pool does at prewarm
    t.scene.frame(0.02f);
    t.scene.frame(0.02f);
    EXPECT_THAT(t.takeLog(), ElementsAre("p.Awake", "p.OnEnable", "p.OnDisable"));
    copy.gameObject().SetActive(true);
    t.scene.frame(0.02f);
    EXPECT_THAT(t.takeLog(), ElementsAre("p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update"));
}

// The child is never switched off itself; it follows its parent both ways, with the parent's
// callback first.
TEST(ExecutionModel, DeactivatingAParentDisablesTheSubtreeAndStopsItsCallbacks) {
    TestScene t;
    Probe& parent = t.probe("p");
    t.probe("c", &parent.transform());
    t.scene.frame(0.02f);
    t.takeLog();
    parent.gameObject().SetActive(false);
    t.scene.frame(0.02f);
    EXPECT_THAT(t.takeLog(), ElementsAre("p.OnDisable", "c.OnDisable"));
    parent.gameObject().SetActive(true);
    // No frame runs between the activation and this check, so OnEnable must come from within
    // SetActive.
    EXPECT_THAT(t.takeLog(), ElementsAre("p.OnEnable", "c.OnEnable"));
}

struct StepCountCase {
    float step;
    float frameTime;
    int frames;
    // Total over all frames. It must be a whole multiple of frames, because the test divides the
    // two to get the steps due in each frame.
    std::uint64_t expectedSteps;
};

class PhysicsStepCount : public ::testing::TestWithParam<StepCountCase> {};

// Checks every frame and not only the total: a frame with no step followed by one with two would
// leave the sum right but make motion stutter.
TEST_P(PhysicsStepCount, WholeMultiplesOfTheStepNeverDrift) {
    const StepCountCase& c = GetParam();
    TestScene t(c.step);
    for (int i = 0; i < c.frames; ++i) {
        const std::uint64_t before = t.scene.clock().physicsSteps;
        t.scene.frame(c.frameTime);
        const std::uint64_t taken = t.scene.clock().physicsSteps - before;
        const std::uint64_t perFrame = c.expectedSteps / static_cast<std::uint64_t>(c.frames);
        ASSERT_EQ(taken, perFrame) << "frame " << i;
    }
    EXPECT_EQ(t.scene.clock().physicsSteps, c.expectedSteps);
}

// None of these step lengths has an exact binary form, so naive summing would gather rounding
// error over thousands of frames. The rows expect one, two, one and three steps per frame.
INSTANTIATE_TEST_SUITE_P(Cases, PhysicsStepCount,
                         ::testing::Values(StepCountCase{0.02f, 0.02f, 10000, 10000},
                                           StepCountCase{0.02f, 0.04f, 10000, 20000},
                                           StepCountCase{1.0f / 60.0f, 1.0f / 60.0f, 10000, 10000},
                                           StepCountCase{0.01f, 0.03f, 3000, 9000}));

// Eleven frames of 0.02 s make 0.22 s of real time, but only the first, run before the scale is
// set to zero, adds game time and a physics step.
TEST(ExecutionModel, TimeScaleZeroStopsPhysicsAndGameTimeButNotRealTime) {
    TestScene t;
    t.scene.frame(0.02f);
    t.scene.setTimeScale(0.0f);
    const float game = t.scene.time();
    for (int i = 0; i < 10; ++i)
        t.scene.frame(0.02f);
    EXPECT_EQ(t.scene.time(), game);
    EXPECT_EQ(t.scene.clock().physicsSteps, 1u);
    EXPECT_NEAR(t.scene.realTime(), 0.22f, 1e-6f);
}

// Five seconds are cut to a third of one. 0.3333 / 0.02 is 16.7, so 16 whole steps run and about
// 0.013 s is left over.
TEST(ExecutionModel, LongFramesAreClampedToTheMaximumFrameLength) {
    TestScene t;
    t.scene.frame(5.0f);
    EXPECT_NEAR(t.scene.time(), 1.0f / 3.0f, 1e-6f);
    EXPECT_EQ(t.scene.clock().physicsSteps, 16u); // 0.333 s of 0.02 s steps
}

// The same time() and deltaTime() answer differently by phase: a step sees its own time, 0.02 then
// 0.04, with the step length, while Update sees the full 0.05 for both.
TEST(ExecutionModel, PhysicsCallbacksReadThePhysicsClock) {
    TestScene t;
    struct Clocked : Behaviour {
        static const ComponentType& type() {
            static const ComponentType ct = ComponentType::of<Clocked>("Clocked");
            return ct;
        }
        std::vector<std::pair<float, float>> fixed, frame;
        void FixedUpdate() { fixed.emplace_back(time(), deltaTime()); }
        void Update() { frame.emplace_back(time(), deltaTime()); }
    };
    GameObject& o = t.scene.createObject("c");
    auto* c = o.AddComponent<Clocked>();
    t.scene.awaken(o);
    t.scene.frame(0.05f); // two steps, 0.01 s left over
    // Stops the test on a wrong count, since the lines below index into the vector.
    ASSERT_EQ(c->fixed.size(), 2u);
    EXPECT_NEAR(c->fixed[0].first, 0.02f, 1e-6f);
    EXPECT_NEAR(c->fixed[1].first, 0.04f, 1e-6f);
    EXPECT_NEAR(c->fixed[1].second, 0.02f, 1e-6f);
    ASSERT_EQ(c->frame.size(), 1u);
    EXPECT_NEAR(c->frame[0].first, 0.05f, 1e-6f);
    EXPECT_NEAR(c->frame[0].second, 0.05f, 1e-6f);
}

// The names are created out of alphabetical order, so sorting by name would not pass for creation
// order.
TEST(ExecutionModel, OrderWithinAPhaseIsCreationOrder) {
    TestScene t;
    for (const char* name : {"c", "a", "b"})
        t.probe(name);
    t.scene.frame(0.0f);
    t.takeLog();
    t.scene.frame(0.0f);
    EXPECT_THAT(t.takeLog(), ElementsAre("c.Update", "a.Update", "b.Update"));
}

TEST(ExecutionModel, InactiveObjectsGetNoCallbacks) {
    TestScene t;
    // Awake still runs for an inactive object, so its entry is dropped before the frame. That
    // frame is long enough for several steps, yet must add no Start, FixedUpdate or Update.
    t.probe("off", nullptr, false);
    t.takeLog();
    t.scene.frame(0.1f);
    EXPECT_THAT(t.takeLog(), IsEmpty());
}

} // namespace
} // namespace hex::test
