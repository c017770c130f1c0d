// Transforms and rotations, the random source's ranges, animation curves, input edges, clock ticks.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/AnimationCurve.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "tests/support/TestScene.h"

namespace hex::test {
namespace {

// Each axis is compared on its own, so a failure names the component that is off, and EXPECT lets
// the remaining axes report too. The tolerance is absolute, which suits the unit vectors and small
// coordinates used here.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct RotationCase {
    const char* name;
    glm::vec3 euler;
    glm::vec3 right, up;
};

class Rotations : public ::testing::TestWithParam<RotationCase> {};

// The round trip compares turned axes, not angles, because different Euler triples can mean the
// same rotation: (0, 180, 0) and (180, 0, 180) both send x to -x and keep y.
TEST_P(Rotations, AxesFollowTheEulerAnglesAndTheAnglesRoundTrip) {
    const RotationCase& c = GetParam();
    TestScene t;
    GameObject& o = t.scene.createObject("o");
    o.transform().setRotation(eulerDegrees(c.euler));
    expectNear(o.transform().right(), c.right);
    expectNear(o.transform().up(), c.up);
    const glm::quat back = eulerDegrees(toEulerDegrees(o.transform().rotation()));
    expectNear(back * glm::vec3(1, 0, 0), c.right);
    expectNear(back * glm::vec3(0, 1, 0), c.up);
}

// MirrorThenTurn fixes the order in which the angles apply. The z turn comes first and takes right
// to (cos 30, sin 30, 0); the half turn about y then negates x, giving (-cos 30, sin 30, 0). The
// opposite order would give another vector.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rotations,
    ::testing::Values(RotationCase{"None", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                      RotationCase{"QuarterTurnZ", {0, 0, 90}, {0, 1, 0}, {-1, 0, 0}},
                      RotationCase{"AimRight", {0, 0, -90}, {0, -1, 0}, {1, 0, 0}},
                      RotationCase{"MirrorY", {0, 180, 0}, {-1, 0, 0}, {0, 1, 0}},
                      RotationCase{"MirrorThenTurn",
                                   {0, 180, 30},
                                   {-std::cos(glm::radians(30.0f)), std::sin(glm::radians(30.0f)), 0},
                                   {std::sin(glm::radians(30.0f)), std::cos(glm::radians(30.0f)), 0}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Transforms, ChildFollowsTurnedScaledParentAndWorldSettersInvertIt) {
    TestScene t;
    GameObject& parent = t.scene.createObject("p");
    GameObject& child = t.scene.createObject("c", &parent.transform());
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(eulerDegrees(0, 0, 90));
    parent.transform().setLocalScale({2, 2, 1});
    // Scale applies first, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns
    // to (0, 2, 0) and lands at (10, 2, 0).
    child.transform().setLocalPosition({1, 0, 0});
    expectNear(child.transform().position(), {10, 2, 0});
    // The world setter has to undo the parent: (7, 3) less (10, 0) is (-3, 3), turned back by 90
    // degrees it is (3, 3), and halved it is a local (1.5, 1.5).
    child.transform().setPosition({7, 3, 0});
    expectNear(child.transform().position(), {7, 3, 0});
    child.transform().setRotation(eulerDegrees(0, 0, 0));
    expectNear(child.transform().right(), {1, 0, 0});
    // The child sets no scale of its own, so the whole factor comes from the parent.
    expectNear(child.transform().lossyScale(), {2, 2, 1});
}

TEST(RandomSource, RangesKeepTheirEnds) {
    Random r(7);
    // Bounds alone would pass a source that returns 1 for ever; these flags prove that both end
    // values, 0 and 2, really turn up.
    bool sawLow = false, sawTopInt = false;
    for (int i = 0; i < 20000; ++i) {
        const int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "the upper end of an integer range is excluded";
        sawLow |= v == 0;
        sawTopInt |= v == 2;
        const float f = r.range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        const glm::vec2 p = r.insideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawTopInt);
    // An empty range gives back its single end, even for integers, where the upper end is
    // otherwise excluded.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(2.0f, 2.0f), 2.0f);
}

TEST(RandomSource, OneSeedOneSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        // All three sources draw once per round, so they stay in step. One differing draw is
        // enough, since two seeds may agree on single values by chance.
        differs |= x != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(Curves, HermiteBetweenKeysAndHeldEnds) {
    // A key holds time, value and two slopes. With slope 1 at both ends, the curve from (0, 0) to
    // (2, 2) is a straight line.
    const AnimationCurve linear({{0, 0, 1, 1}, {2, 2, 1, 1}});
    EXPECT_FLOAT_EQ(linear.Evaluate(1.0f), 1.0f);
    // Outside the keys the end value holds; following the slope would give -5 here and 9 in the
    // next check.
    EXPECT_FLOAT_EQ(linear.Evaluate(-5.0f), 0.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(9.0f), 2.0f);
    const AnimationCurve easeFlat({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(easeFlat.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(easeFlat.Evaluate(0.25f), 0.15625f); // 3s^2 - 2s^3
    // A curve without keys reads 0 at any time.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
}

TEST(InputEdges, HoldForExactlyOneFrameAndHeldFollowsEvents) {
    TestScene t;
    Input& in = *t.input;
    // The held state changes with the event itself, while the down and up edges wait for the next
    // frame.
    in.pressKey(Key::A);
    EXPECT_TRUE(in.getKey(Key::A));
    EXPECT_FALSE(in.getKeyDown(Key::A)) << "edges appear at the next frame";
    t.scene.frame(0.02f);
    EXPECT_TRUE(in.getKeyDown(Key::A));
    t.scene.frame(0.02f);
    EXPECT_FALSE(in.getKeyDown(Key::A));
    EXPECT_TRUE(in.getKey(Key::A));
    // A tap between two frames shows both edges in the next one.
    in.pressKey(Key::Space);
    in.releaseKey(Key::Space);
    t.scene.frame(0.02f);
    EXPECT_TRUE(in.getKeyDown(Key::Space));
    EXPECT_TRUE(in.getKeyUp(Key::Space));
    EXPECT_FALSE(in.getKey(Key::Space));
    // Each stick axis is clamped separately to 1, so y keeps its -0.5; scaling the whole vector
    // down would change it too. The new value is readable without a frame in between.
    in.setStick(Stick::Right, {3.0f, -0.5f});
    EXPECT_EQ(in.stick(Stick::Right), glm::vec2(1.0f, -0.5f));
}

// A wait or a clock setting of 1e39 s used to overflow the conversion to integer ticks.
TEST(ClockTicks, TimesBeyondTheClockSaturateInsteadOfOverflowing) {
    // 0.02 s giving 20000 makes one tick a microsecond.
    EXPECT_EQ(toTicks(0.02), 20000);
    EXPECT_EQ(toTicks(1e39), kMaxTicks);
    EXPECT_EQ(toTicks(-1e39), -kMaxTicks);
    // NaN compares false with any limit, so clamping by comparison does not catch it; it needs its
    // own result, 0.
    EXPECT_EQ(toTicks(std::nan("")), 0);
    // The limit must leave headroom: if kMaxTicks were the integer type's largest value, this sum
    // would overflow.
    EXPECT_GT(toTicks(1e39) + toTicks(1e39), 0) << "two saturated times still add";
}

} // namespace
} // namespace hex::test
