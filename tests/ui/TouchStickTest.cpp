// Touch sticks turn a finger into a value in [-1, 1] per axis and hand it to Input, without
// taking a stick away from a scenario or another device while no finger is on it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/serial/SceneError.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TouchStick.h"
#include "tests/ui/SceneText.h"

namespace hex::test {
namespace {

// The move stick: centre at canvas (200, 200), radius 100, dead zone 0.2.
std::string stickScene(glm::vec2 screen,
                       const std::string& stickFields = R"("radius": 100, "deadZone": 0.2)") {
    // std::to_string gives text like 1280.000000, which is a valid JSON number. `stickFields`
    // holds bare members and replaces both defaults at once, so a case that sets just one field
    // leaves the other to the component's own default.
    return R"([{"name": "UI", "components": [{"type": "Canvas", "screenSize": [)" + std::to_string(screen.x) +
           ", " + std::to_string(screen.y) + R"(]}], "children": [
        {"name": "Move", "position": [200, 200], "components": [
            {"type": "TouchStick", "stick": "left", "anchor": [0, 0], "size": [300, 300], )" +
           stickFields + "}]}]}]";
}

struct Fixture {
    explicit Fixture(glm::vec2 screen = {1280, 720}) : s(sceneFromText(stickScene(screen))) {}
    TouchStick& stick() const { return s.component<TouchStick>("/UI/Move"); }
    // A point `offset` canvas units from the stick's centre, in screen pixels.
    glm::vec2 at(glm::vec2 offset) const {
        // Going through the canvas keeps offsets in canvas units on every screen size and turns
        // canvas y, which grows upwards, into screen y, which grows downwards.
        return s.component<Canvas>("/UI").canvasToScreen(glm::vec2(200, 200) + offset);
    }
    glm::vec2 input() const { return s.input->stick(Stick::Left); }
    SceneFromText s;
};

struct DragCase {
    const char* name;
    glm::vec2 screen;
    glm::vec2 offset; // canvas units from the centre
    glm::vec2 value;
};

class StickValue : public ::testing::TestWithParam<DragCase> {};

// The part of the travel beyond the dead zone is stretched over the full range: 60 of 100 units is
// 0.6, and (0.6 - 0.2) / (1 - 0.2) = 0.5. Input is read straight after the drag, with no frame
// between, so the drag itself must hand the value on.
TEST_P(StickValue, FollowsTheFingerHeldToTheRimWithADeadZone) {
    const DragCase& c = GetParam();
    Fixture f(c.screen);
    f.stick().touch(f.at({0, 0}));
    f.stick().drag(f.at(c.offset));
    EXPECT_NEAR(f.stick().value().x, c.value.x, 1e-5f);
    EXPECT_NEAR(f.stick().value().y, c.value.y, 1e-5f);
    EXPECT_EQ(f.input(), f.stick().value()) << "the game reads the stick through Input";
}

// The dead zone and the rim apply to the length of the offset, not to each axis: (10, -10) is
// about 14 units long, under the 20 of the dead zone, and (300, 300) is cut to length 1, giving
// 0.7071 on both axes.
INSTANTIATE_TEST_SUITE_P(
    Cases, StickValue,
    ::testing::Values(DragCase{"Centre", {1280, 720}, {0, 0}, {0, 0}},
                      DragCase{"InsideTheDeadZone", {1280, 720}, {10, -10}, {0, 0}},
                      DragCase{"HalfwayPastTheDeadZone", {1280, 720}, {60, 0}, {0.5f, 0}},
                      DragCase{"Down", {1280, 720}, {0, -60}, {0, -0.5f}},
                      DragCase{"AtTheRim", {1280, 720}, {-100, 0}, {-1, 0}},
                      DragCase{"FarBeyondTheRim", {1280, 720}, {0, 400}, {0, 1}},
                      DragCase{"DiagonalBeyondTheRim", {1280, 720}, {300, 300}, {0.70710678f, 0.70710678f}},
                      DragCase{"OnADoubleSizeScreen", {2560, 1440}, {60, 0}, {0.5f, 0}},
                      DragCase{"OnAWiderScreen", {1920, 720}, {-60, 0}, {-0.5f, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TouchStick, ScreenYGrowsDownwardWhileTheStickReportsUpAsPositive) {
    Fixture f;
    // Worked out by hand instead of with at(), so the direction of y is checked independently of
    // canvasToScreen. At 1280 x 720 a canvas unit is one pixel.
    const glm::vec2 centre(200, 720 - 200);
    f.stick().touch(centre);
    f.stick().drag(centre - glm::vec2(0, 60)); // 60 pixels higher on the screen
    EXPECT_NEAR(f.stick().value().y, 0.5f, 1e-5f);
    // The knob follows the finger's plain offset, 60 units, without the dead zone's rescaling.
    EXPECT_NEAR(f.stick().knobOffset().y, 60.0f, 1e-4f);
}

TEST(TouchStick, AnUntouchedStickLeavesAScriptedValueAlone) {
    Fixture f;
    f.s.input->setStick(Stick::Left, {1, 0}); // a scenario's stick step
    // Several frames pass so that a stick writing its resting zero on every update would be
    // caught.
    for (int i = 0; i < 3; ++i)
        f.s.scene->frame(0.02f);
    f.stick().drag(f.at({-60, 0})); // a drag with no finger down is noise
    f.stick().release();
    EXPECT_EQ(f.input(), glm::vec2(1, 0));
}

TEST(TouchStick, ReleaseWritesZeroOnceAndThenLetsOthersWrite) {
    Fixture f;
    f.stick().touch(f.at({60, 0}));
    // The value has to survive a frame while the finger rests without moving.
    f.s.scene->frame(0.02f);
    EXPECT_NEAR(f.input().x, 0.5f, 1e-5f);
    f.stick().release();
    EXPECT_FALSE(f.stick().touched());
    EXPECT_EQ(f.stick().value(), glm::vec2(0));
    EXPECT_EQ(f.input(), glm::vec2(0)) << "a lifted finger stops the character";
    f.s.input->setStick(Stick::Left, {0, 1});
    f.s.scene->frame(0.02f);
    // With no finger down this second release must not write, or it would wipe out the value
    // another device has just set.
    f.stick().release();
    EXPECT_EQ(f.input(), glm::vec2(0, 1));
}

TEST(TouchStick, HidingAHeldStickReleasesIt) {
    Fixture f;
    f.stick().touch(f.at({0, 100}));
    // Neither release() nor a frame follows, so deactivating the object must itself drop the
    // finger and zero the input, which the touch at the rim had pushed fully up.
    f.stick().gameObject().SetActive(false);
    EXPECT_FALSE(f.stick().touched());
    EXPECT_EQ(f.input(), glm::vec2(0));
}

TEST(TouchStick, BadRadiusOrDeadZoneIsASceneError) {
    // The limits follow from the rescaling: a radius of 0 or a dead zone of 1 would leave a zero
    // divisor. A dead zone of exactly 0 is allowed.
    const char* bad[] = {R"("radius": 0)", R"("deadZone": 1)", R"("deadZone": -0.1)"};
    for (const char* fields : bad) {
        SCOPED_TRACE(fields);
        EXPECT_THROW(sceneFromText(stickScene({1280, 720}, fields)), SceneError);
    }
}

} // namespace
} // namespace hex::test
