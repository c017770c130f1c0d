// Widget layout on the canvas (anchors, pivots, nesting, screen shapes) and which control a
// touch at a screen point reaches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/Image.h"
#include "platform/ui/TouchStick.h"
#include "tests/ui/SceneText.h"

namespace hex::test {
namespace {

// Canvas 1280 x 720. Screen points below are pixels from the top-left corner, y down.
//   Jump:   bottom-right corner, 100 x 100, 20 in from both edges  -> screen x 1160..1260, y 600..700
//   Pause:  top-left corner, pivot top-left, 80 x 40 at (10, -10)  -> screen x 10..90, y 10..50
//   Panel:  centred 400 x 200; inside it Take (120 x 60, anchored to the panel's bottom-centre,
//           30 up) and Close (40 x 40 in the panel's top-right corner)
//   Over:   a second button over Jump's left half, drawn later (it is a later sibling)
//   Aim:    a touch stick, 300 x 300 centred at canvas (1080, 200)  -> screen x 930..1230, y 370..670
constexpr const char* kLayout =
    R"([{"name": "UI", "components": [{"type": "Canvas", "screenSize": [%W, %H]}], "children": [
    {"name": "Aim", "position": [-200, 200], "components": [
        {"type": "TouchStick", "stick": "right", "anchor": [1, 0], "size": [300, 300]}]},
    {"name": "Jump", "position": [-20, 20], "components": [
        {"type": "Button", "anchor": [1, 0], "pivot": [1, 0], "size": [100, 100]}]},
    {"name": "Pause", "position": [10, -10], "components": [
        {"type": "Button", "anchor": [0, 1], "pivot": [0, 1], "size": [80, 40]}]},
    {"name": "Panel", "components": [{"type": "Image", "size": [400, 200]}], "children": [
        {"name": "Group", "position": [5, 5], "children": [
            {"name": "Take", "position": [-5, 25], "components": [
                {"type": "Button", "anchor": [0.5, 0], "pivot": [0.5, 0], "size": [120, 60]}]}]},
        {"name": "Close", "components": [{"type": "Button", "anchor": [1, 1], "pivot": [1, 1], "size": [40, 40]}]}]},
    {"name": "Over", "position": [-70, 20], "components": [
        {"type": "Button", "anchor": [1, 0], "pivot": [1, 0], "size": [50, 100]}]}]}])";

std::string layout(int w, int h) {
    std::string s = kLayout;
    s.replace(s.find("%W"), 2, std::to_string(w));
    s.replace(s.find("%H"), 2, std::to_string(h));
    return s;
}

std::string nameOf(const WidgetHit& hit) {
    if (hit.button) return hit.button->gameObject().name();
    if (hit.stick) return "stick " + hit.stick->gameObject().name();
    return "nothing";
}

struct TouchCase {
    glm::vec2 screen;
    const char* hit;
};

TEST(HitTest, FindsTheTopmostControlUnderAScreenPoint) {
    SceneFromText s = sceneFromText(layout(1280, 720));
    const Canvas& canvas = s.component<Canvas>("/UI");
    const TouchCase cases[] = {
        {{1250, 650}, "Jump"},      {{1210, 600}, "Jump"},      // the top-left edges belong to it,
        {{1259, 699}, "Jump"},      {{1260, 650}, "nothing"},   // the right and bottom ones do not
        {{1165, 650}, "Over"},      {{1209, 690}, "Over"},      // the later sibling is on top
        {{1000, 500}, "stick Aim"}, {{1150, 650}, "stick Aim"}, // drawn first: beneath Jump and Over
        {{15, 15}, "Pause"},        {{89, 49}, "Pause"},        {{95, 15}, "nothing"},
        {{640, 400}, "Take"},       {{580, 370}, "Take"},    // Take: x 580..700, y 370..430
        {{640, 360}, "nothing"},    {{640, 440}, "nothing"}, // the panel image lets touches through
        {{835, 265}, "Close"},      {{800, 300}, "nothing"}};
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << ", " << c.screen.y);
        EXPECT_EQ(nameOf(hitTest(canvas, c.screen)), c.hit);
    }
}

TEST(HitTest, CornerAnchorsFollowTheScreenEdgesOnOtherShapes) {
    struct ShapeCase {
        int w, h;
        TouchCase touch;
    };
    const ShapeCase cases[] = {
        {1920, 720, {{1890, 650}, "Jump"}}, // wider: the canvas grows to 1920 wide, Jump moves right
        {1920, 720, {{1250, 650}, "nothing"}},
        {1920, 720, {{960, 400}, "Take"}},    // the centred panel moves to the new centre
        {2560, 1440, {{2500, 1300}, "Jump"}}, // twice the pixels: everything twice as large
        {2560, 1440, {{30, 30}, "Pause"}},
        {1280, 1024, {{1250, 950}, "Jump"}}, // taller: the canvas grows downwards, Jump stays in its corner
        {1280, 1024, {{640, 550}, "Take"}},
        // Upright phone: the canvas keeps its least scale (0.6) and is 800 units wide, not 1280.
        {480, 720, {{455, 680}, "Jump"}},
        {480, 720, {{20, 15}, "Pause"}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.w << "x" << c.h << " at " << c.touch.screen.x << ", " << c.touch.screen.y);
        SceneFromText s = sceneFromText(layout(c.w, c.h));
        EXPECT_EQ(nameOf(hitTest(s.component<Canvas>("/UI"), c.touch.screen)), c.touch.hit);
    }
}

TEST(HitTest, ThePlayersHudScaleGrowsTheWidgetsTouchesReach) {
    SceneFromText s = sceneFromText(layout(1280, 720));
    Canvas& canvas = s.component<Canvas>("/UI");
    EXPECT_EQ(nameOf(hitTest(canvas, {1200, 520})), "stick Aim");
    canvas.hudScale = 2.0f; // Jump now spans screen x 1040..1240, y 480..680
    EXPECT_EQ(nameOf(hitTest(canvas, {1200, 520})), "Jump");
    EXPECT_EQ(s.component<Button>("/UI/Jump").screenRect().size(), glm::vec2(200.0f, 200.0f));
}

TEST(HitTest, HiddenOrSwitchedOffControlsLetTouchesThroughToWhatIsBeneath) {
    SceneFromText s = sceneFromText(layout(1280, 720));
    const Canvas& canvas = s.component<Canvas>("/UI");
    s.object("/UI/Over").SetActive(false);
    EXPECT_EQ(nameOf(hitTest(canvas, {1165, 650})), "Jump");
    s.component<Button>("/UI/Jump").interactable = false;
    EXPECT_EQ(nameOf(hitTest(canvas, {1165, 650})), "stick Aim");
    s.object("/UI/Panel").SetActive(false);
    EXPECT_EQ(nameOf(hitTest(canvas, {640, 400})), "nothing") << "a hidden panel hides its buttons";
    s.object("/UI").SetActive(false);
    EXPECT_EQ(nameOf(hitTest(canvas, {15, 15})), "nothing");
}

TEST(HitTest, TouchControlsTheCanvasHidesLetTouchesThroughWithEverythingBelowThem) {
    SceneFromText s = sceneFromText(layout(1280, 720));
    Canvas& canvas = s.component<Canvas>("/UI");
    s.component<TouchStick>("/UI/Aim").touchControl = true;
    s.component<Button>("/UI/Over").touchControl = true;
    s.component<Image>("/UI/Panel").touchControl = true; // a group: its buttons go with it
    canvas.touchControlsShown = false;
    const TouchCase cases[] = {
        {{1000, 500}, "nothing"}, {{1165, 650}, "Jump"}, {{640, 400}, "nothing"}, {{15, 15}, "Pause"}};
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << ", " << c.screen.y);
        EXPECT_EQ(nameOf(hitTest(canvas, c.screen)), c.hit);
    }
    canvas.touchControlsShown = true;
    EXPECT_EQ(nameOf(hitTest(canvas, {1000, 500})), "stick Aim");
    EXPECT_EQ(nameOf(hitTest(canvas, {640, 400})), "Take");
}

TEST(HitTest, ScreenRectsAreWhatTheDrawingUses) {
    SceneFromText s = sceneFromText(layout(2560, 1440));
    const UiRect take = s.component<Button>("/UI/Panel/Group/Take").screenRect();
    EXPECT_EQ(take.min, glm::vec2(1160, 740)); // top-left corner, in pixels
    EXPECT_EQ(take.max, glm::vec2(1400, 860));
    EXPECT_TRUE(s.component<Button>("/UI/Pause").hitTest({25, 25}));
}

} // namespace
} // namespace hex::test
