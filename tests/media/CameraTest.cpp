// The camera eases toward its target and keeps the view inside the level.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/media/Camera.h"
#include "platform/serial/SceneError.h"
#include "tests/ui/SceneText.h"

namespace hex::test {
namespace {

// View 20 x 10 (size 5, aspect 2) over a level from (0, 0) to (100, 50).
std::string cameraScene(const std::string& cameraFields, glm::vec2 target = {50, 25}) {
    return R"([{"name": "Player", "position": [)" + std::to_string(target.x) + ", " +
           std::to_string(target.y) + R"(]},
        {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "follow": "/Player", "size": 5, "aspect": 2,
            "boundsMin": [0, 0], "boundsMax": [100, 50], )" +
           cameraFields + "}]}]";
}

glm::vec2 view(const SceneFromText& s) {
    return glm::vec2(s.object("/Camera").transform().position());
}

TEST(Camera, StaysInsideTheLevel) {
    struct Case {
        const char* name;
        glm::vec2 target;
        std::string bounds;
        glm::vec2 view;
    };
    const Case cases[] = {
        {"Inside", {50, 25}, "", {50, 25}},
        {"NearTheLeftEdge", {3, 25}, "", {10, 25}},
        {"NearTheTop", {50, 49}, "", {50, 45}},
        {"BeyondACorner", {-20, 80}, "", {10, 45}},
        {"BelowTheFloor", {95, -30}, "", {90, 5}},
        {"LevelNarrowerThanTheView", {2, 25}, R"("boundsMax": [12, 50], )", {6, 25}},
        {"LevelExactlyAsLowAsTheView", {50, 30}, R"("boundsMax": [100, 10], )", {50, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneFromText s = sceneFromText(cameraScene(c.bounds + R"("smoothTime": 0)", c.target));
        s.scene->frame(0.02f);
        EXPECT_EQ(view(s), c.view);
        EXPECT_EQ(s.object("/Camera").transform().position().z, -10.0f) << "the camera keeps its depth";
    }
}

TEST(Camera, StartsOnItsTargetThenEasesTowardItWithoutOvershooting) {
    SceneFromText s = sceneFromText(cameraScene(R"("smoothTime": 0.3)"));
    s.scene->frame(0.02f);
    EXPECT_EQ(view(s), glm::vec2(50, 25)) << "no sweep in from the origin on the first frame";
    s.object("/Player").transform().setPosition({60, 25, 0});
    float last = 50;
    for (int i = 0; i < 150; ++i) {
        s.scene->frame(0.02f);
        const float x = view(s).x;
        ASSERT_GE(x, last) << "frame " << i;
        ASSERT_LE(x, 60.0f) << "frame " << i;
        if (i == 0) {
            EXPECT_LT(x, 51.0f) << "eases, does not jump";
        }
        last = x;
    }
    EXPECT_NEAR(last, 60.0f, 1e-3f);
    EXPECT_EQ(view(s).y, 25.0f);
}

// While the target is out of the level the spring pulls against the bound; that pull must not
// be banked as speed, or the view would set off late (or the wrong way) once the target comes back.
TEST(Camera, PressingAgainstABoundStoresNoSpeed) {
    SceneFromText s = sceneFromText(cameraScene(R"("smoothTime": 0.3)", {10, 25}));
    s.scene->frame(0.02f);
    s.object("/Player").transform().setPosition({-40, 25, 0});
    for (int i = 0; i < 100; ++i)
        s.scene->frame(0.02f);
    EXPECT_EQ(view(s).x, 10.0f);
    s.object("/Player").transform().setPosition({30, 25, 0});
    s.scene->frame(0.02f);
    EXPECT_GT(view(s).x, 10.0f);
}

TEST(Camera, StandsStillAtTimeScaleZero) {
    SceneFromText s = sceneFromText(cameraScene(R"("smoothTime": 0.3)"));
    s.scene->frame(0.02f);
    s.scene->setTimeScale(0.0f);
    s.object("/Player").transform().setPosition({70, 25, 0});
    for (int i = 0; i < 10; ++i)
        s.scene->frame(0.02f);
    EXPECT_EQ(view(s), glm::vec2(50, 25));
}

TEST(Camera, MapsScreenPointsToTheWorldAndBack) {
    SceneFromText s = sceneFromText(cameraScene(R"("smoothTime": 0)"));
    s.scene->frame(0.02f);
    const Camera& camera = s.component<Camera>("/Camera");
    const glm::vec2 screen(1280, 640);
    EXPECT_EQ(camera.screenToWorld({0, 0}, screen), glm::vec2(40, 30)) << "top-left of the view";
    EXPECT_EQ(camera.screenToWorld({640, 320}, screen), glm::vec2(50, 25));
    EXPECT_EQ(camera.worldToScreen({60, 20}, screen), glm::vec2(1280, 640)) << "bottom-right";
}

TEST(Camera, BadViewOrBoundsAreSceneErrors) {
    const char* bad[] = {R"("size": 0)", R"("aspect": -1)", R"("smoothTime": -0.1)",
                         R"("boundsMin": [0, 60])"};
    for (const char* fields : bad) {
        SCOPED_TRACE(fields);
        EXPECT_THROW(sceneFromText(cameraScene(fields)), SceneError);
    }
}

} // namespace
} // namespace hex::test
