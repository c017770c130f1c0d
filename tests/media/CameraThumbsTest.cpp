// The camera keeps the witch clear of the thumbs: while the touch controls show, the strips of
// the screen they cover at the left and right edges do not count as view, so at a level's edge
// the level starts beside the controls. The strips come from the controls' own rectangles and
// go while the controls are hidden. Last, the bundled scenes: at the start no shown control
// covers the witch.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "platform/media/Camera.h"
#include "platform/serial/SceneLoader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widget.h"
#include "tests/ui/SceneText.h"

namespace hex::test {
namespace {

// A 1280 x 720 screen; view 21.33 x 12 world units (size 6, aspect 16:9): 60 pixels a unit. The
// left stick covers x 50..310 of the screen, the jump button x 830..950 (450 from the right).
std::string thumbScene(glm::vec2 target, const std::string& cameraFields, bool stickActive = true) {
    return R"([{"name": "Player", "position": [)" + std::to_string(target.x) + ", " +
           std::to_string(target.y) +
           R"(]},
        {"name": "Camera", "components": [{"type": "Camera", "follow": "/Player", "size": 6, "aspect": 1.7777778,
            "smoothTime": 0, "boundsMin": [0, 0], "boundsMax": [100, 24])" +
           cameraFields + R"(}]},
        {"name": "UI", "components": [{"type": "Canvas", "referenceSize": [1280, 720]}],
         "children": [
            {"name": "LeftStick", "active": )" +
           (stickActive ? "true" : "false") + R"(, "position": [180, 170], "components": [
                {"type": "TouchStick", "touchControl": true, "anchor": [0, 0], "size": [260, 260], "stick": "left"}]},
            {"name": "Jump", "position": [-390, 96], "components": [
                {"type": "Button", "touchControl": true, "anchor": [1, 0], "size": [120, 120]}]},
            {"name": "Health", "position": [24, -20], "components": [
                {"type": "Image", "anchor": [0, 1], "pivot": [0, 1], "size": [700, 26]}]}]}])";
}

constexpr float kHalfWidth = 6.0f * 1.7777778f;
constexpr float kPerPixel = 2.0f * kHalfWidth / 1280.0f;

struct ThumbCase {
    const char* name;
    float targetX;
    const char* cameraFields;
    bool stickActive;
    float viewX;
};

void PrintTo(const ThumbCase& c, std::ostream* os) {
    *os << c.name;
}

class Thumbs : public ::testing::TestWithParam<ThumbCase> {};

TEST_P(Thumbs, TheControlsStripsAreNotCountedAsView) {
    const ThumbCase& c = GetParam();
    SceneFromText s = sceneFromText(thumbScene({c.targetX, 6.0f}, c.cameraFields, c.stickActive));
    s.scene->frame(0.02f);
    EXPECT_NEAR(s.object("/Camera").transform().position().x, c.viewX, 1e-4f);
}

TEST(Thumbs, HiddenControlsCoverNothingAndShownOnesAgainAtOnce) {
    SceneFromText s = sceneFromText(thumbScene({3.0f, 6.0f}, R"(, "thumbs": "/UI")"));
    s.scene->frame(0.02f);
    Canvas& canvas = s.component<Canvas>("/UI");
    canvas.touchControlsShown = false; // a key was pressed
    s.scene->frame(0.02f);
    EXPECT_NEAR(s.object("/Camera").transform().position().x, kHalfWidth, 1e-4f);
    canvas.touchControlsShown = true;
    s.scene->frame(0.02f);
    EXPECT_NEAR(s.object("/Camera").transform().position().x, kHalfWidth - 310.0f * kPerPixel, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Thumbs,
    ::testing::Values(
        ThumbCase{"WithoutThumbsTheBoundsHoldTheWholeView", 3, "", true, kHalfWidth},
        ThumbCase{"TheLeftStickPushesTheLevelsLeftEdgeBesideIt", 3, R"(, "thumbs": "/UI")", true,
                  kHalfWidth - 310.0f * kPerPixel},
        ThumbCase{"TheRightControlsPushTheRightEdge", 98, R"(, "thumbs": "/UI")", true,
                  100.0f + 450.0f * kPerPixel - kHalfWidth},
        ThumbCase{"AnInactiveControlCoversNothing", 3, R"(, "thumbs": "/UI")", false, kHalfWidth},
        ThumbCase{"AwayFromTheEdgesTheViewSitsOnItsTarget", 50, R"(, "thumbs": "/UI")", true, 50}),
    [](const auto& test) { return std::string(test.param.name); });

// The witch's box on the screen, against every shown touch control, in the bundled scenes.
class BundledStart : public ::testing::TestWithParam<const char*> {};

TEST_P(BundledStart, NoShownControlCoversTheWitch) {
    SceneLoader loader(gameTypes());
    const auto file = loader.loadScene(std::filesystem::path(HEXGUN_SOURCE_DIR) / "scene" / GetParam());
    auto scene = startScene(file, 1);
    runFrame(*scene, *file, 0.02f);
    const Camera& camera = *scene->findPath("/Camera")->GetComponent<Camera>();
    const Canvas& canvas = *scene->findPath("/UI")->GetComponent<Canvas>();
    ASSERT_TRUE(canvas.touchControlsShown);
    const glm::vec2 screen = canvas.screenSize;
    const glm::vec2 p(scene->findPath("/Player")->transform().position());
    // The witch's body is 0.8 x 1.4; her sprite reaches a little over it.
    const glm::vec2 low = camera.worldToScreen(p + glm::vec2(-0.5f, -0.8f), screen);
    const glm::vec2 high = camera.worldToScreen(p + glm::vec2(0.5f, 0.8f), screen);
    int controls = 0;
    for (const GameObject* o : scene->objects()) {
        const Widget* w = nullptr;
        for (const auto& c : o->components())
            if (c->componentType().isA(Widget::type())) w = static_cast<const Widget*>(c.get());
        if (!w || !w->touchControl || !o->activeInHierarchy()) continue;
        ++controls;
        const UiRect r = w->screenRect();
        const bool apart = r.max.x <= low.x || r.min.x >= high.x || r.max.y <= high.y || r.min.y >= low.y;
        EXPECT_TRUE(apart) << o->path() << " covers the witch at " << p.x << ", " << p.y;
    }
    EXPECT_GT(controls, 0) << "the scene shows touch controls";
}

INSTANTIATE_TEST_SUITE_P(Scenes, BundledStart, ::testing::Values("sandbox.json", "scene0.json"),
                         [](const auto& test) {
                             std::string name = test.param;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
} // namespace hex::test
