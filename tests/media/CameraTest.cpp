// The camera eases toward its target, holds still for small rises and falls, looks ahead, shakes
// on demand, and keeps the view inside the level.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/media/Camera.h"
#include "platform/serial/SceneError.h"
#include "tests/ui/SceneText.h"

namespace hex::test {
namespace {

// View 20 x 10 (size 5, aspect 2) over a level from (0, 0) to (100, 50).
std::string cameraScene(const std::string& cameraFields, glm::vec2 target = {50, 25}) {
    // `cameraFields` goes last, after a comma, so it needs at least one field and no trailing
    // comma. A field already given above may be repeated there, because the later value wins:
    // "boundsMax": [12, 50] replaces [100, 50].
    return R"([{"name": "Player", "position": [)" + std::to_string(target.x) + ", " +
           std::to_string(target.y) + R"(]},
        {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "follow": "/Player", "size": 5, "aspect": 2,
            "boundsMin": [0, 0], "boundsMax": [100, 50], )" +
           cameraFields + "}]}]";
}

// Drops the depth, which the tests check separately where it matters.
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
    // Half the view is 10 by 5, so its centre may range over x 10 to 90 and y 5 to 45; the target
    // (-20, 80) ends at (10, 45). A level 12 wide cannot fill a view 20 wide, so the view is
    // centred on it at x 6. A level exactly 10 high leaves y 5 as the only place.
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
        // A smoothTime of 0 puts the view in place within one frame, so the results can be
        // compared exactly.
        SceneFromText s = sceneFromText(cameraScene(c.bounds + R"("smoothTime": 0)", c.target));
        s.scene->frame(0.02f);
        EXPECT_EQ(view(s), c.view);
        EXPECT_EQ(s.object("/Camera").transform().position().z, -10.0f) << "the camera keeps its depth";
    }
}

TEST(Camera, StartsOnItsTargetThenEasesTowardItWithoutOvershooting) {
    SceneFromText s = sceneFromText(cameraScene(R"("smoothTime": 0.3)"));
    // The first frame places the view on the target with no easing. Moving the player before it
    // would hide the easing that the loop measures.
    s.scene->frame(0.02f);
    EXPECT_EQ(view(s), glm::vec2(50, 25)) << "no sweep in from the origin on the first frame";
    s.object("/Player").transform().setPosition({60, 25, 0});
    float last = 50;
    // 150 frames of 0.02 s make 3 s, ten times the smoothTime, long enough to come within 0.001 of
    // the target. The view may never step back or pass 60 on the way.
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
    // The target begins at x 10, the leftmost place the view's centre may take, so moving it to
    // -40 pulls against the bound from the start.
    SceneFromText s = sceneFromText(cameraScene(R"("smoothTime": 0.3)", {10, 25}));
    s.scene->frame(0.02f);
    s.object("/Player").transform().setPosition({-40, 25, 0});
    for (int i = 0; i < 100; ++i)
        s.scene->frame(0.02f);
    EXPECT_EQ(view(s).x, 10.0f);
    s.object("/Player").transform().setPosition({30, 25, 0});
    // A single frame is allowed for the turn round. Leftward speed kept from the two seconds at
    // the bound would hold the view at 10 and fail the check.
    s.scene->frame(0.02f);
    EXPECT_GT(view(s).x, 10.0f);
}

TEST(Camera, StandsStillAtTimeScaleZero) {
    SceneFromText s = sceneFromText(cameraScene(R"("smoothTime": 0.3)"));
    // One frame at normal speed puts the view on its target first; after that the target moves 20
    // away and ten frames at scale 0 must change nothing.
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
    // 1280 by 640 pixels over a view of 20 by 10 units is 64 pixels a unit. Screen y grows
    // downwards and world y upwards, so pixel (0, 0) is (50 - 10, 25 + 5) = (40, 30), and the
    // world point (60, 20) is the bottom-right corner.
    const glm::vec2 screen(1280, 640);
    EXPECT_EQ(camera.screenToWorld({0, 0}, screen), glm::vec2(40, 30)) << "top-left of the view";
    EXPECT_EQ(camera.screenToWorld({640, 320}, screen), glm::vec2(50, 25));
    EXPECT_EQ(camera.worldToScreen({60, 20}, screen), glm::vec2(1280, 640)) << "bottom-right";
}

// Whole sixty-fourths of a second: a float clock that sums them stays exact.
constexpr float kFrame = 1.0f / 64.0f;

// Moves the target and runs one frame. The scenes that use it set smoothTime to 0, so the view has
// arrived by the time this returns.
void moveTarget(const SceneFromText& s, glm::vec2 to) {
    s.object("/Player").transform().setPosition({to, 0.0f});
    s.scene->frame(kFrame);
}

TEST(Camera, RisesAndFallsWithinTheDeadZoneLeaveTheViewStill) {
    SceneFromText s = sceneFromText(cameraScene(R"("smoothTime": 0, "deadZone": 2)"));
    s.scene->frame(kFrame);
    struct Step {
        float targetY, viewY;
    };
    // The band reaches 2 above and below the view's centre. A target at 28 pulls the centre up to
    // 28 - 2 = 26; from there 24 is just on the lower edge, and 23 pulls it down to 23 + 2 = 25.
    const Step walk[] = {{26.5f, 25},           // a hop: within the band
                         {28, 26},              // a high jump drags the band's top edge along
                         {27, 26},    {24, 26}, // down to the band's bottom edge: still
                         {23, 25},              // below it: the view comes down
                         {25, 25}};
    for (const Step& step : walk) {
        SCOPED_TRACE(step.targetY);
        moveTarget(s, {50, step.targetY});
        EXPECT_NEAR(view(s).y, step.viewY, 1e-3f);
        EXPECT_EQ(view(s).x, 50.0f);
    }
}

TEST(Camera, LooksAheadTheWayTheTargetLastMoved) {
    SceneFromText s = sceneFromText(cameraScene(R"("smoothTime": 0, "lookAhead": 3)"));
    s.scene->frame(kFrame);
    EXPECT_EQ(view(s).x, 53.0f) << "ahead to the right before anything moved";
    struct Step {
        float targetX, viewX;
    };
    // The view stands 3 ahead of the target: 49 - 3 = 46 and 52 + 3 = 55. The step of 0.0005 is
    // too small to count as a move; had it turned the view, the result would be near 52, far
    // outside the tolerance.
    const Step walk[] = {{49, 46},       // runs left
                         {49, 46},       // stands: keeps looking left
                         {49.0005f, 46}, // settling on the floor does not turn the view
                         {52, 55}};      // runs right
    for (const Step& step : walk) {
        SCOPED_TRACE(step.targetX);
        moveTarget(s, {step.targetX, 25});
        EXPECT_NEAR(view(s).x, step.viewX, 1e-3f);
    }
}

// With a facing object named, the look-ahead follows facingAxis as turned by that object's
// rotation, and only its left or right part matters.
TEST(Camera, LooksAheadTheWayItsFacingObjectPoints) {
    struct Case {
        const char* name;
        glm::vec2 axis;
        glm::vec3 turn; // of the facing object, Euler degrees
        float viewX;
    };
    // In order: a case whose axis points straight up keeps the way the one before it set.
    const Case cases[] = {
        {"RightAxisUnturned", {1, 0}, {0, 0, 0}, 53},
        {"RightAxisHalfTurnAboutY", {1, 0}, {0, 180, 0}, 47}, // a sprite mirrored to face left
        {"LeftFacingArtMirrored", {-1, 0}, {0, 180, 0}, 53},  // art drawn facing left, turned right
        {"GunAimedDownLeft", {0, 1}, {0, 0, 135}, 47},        // a barrel drawn pointing up
        {"GunAimedStraightUpKeepsTheLastWay", {0, 1}, {0, 0, 0}, 47},
    };
    SceneFromText s =
        sceneFromText(R"([{"name": "Player", "position": [50, 25], "children": [{"name": "Gun"}]},
        {"name": "Camera", "components": [{"type": "Camera", "follow": "/Player", "facing": "/Player/Gun",
            "size": 5, "aspect": 2, "smoothTime": 0, "lookAhead": 3}]}])");
    s.scene->frame(kFrame);
    Camera& camera = s.component<Camera>("/Camera");
    // The axis (0, 1) turned by 90 degrees about z points to (-1, 0), so the view stands at 52 - 3
    // = 49 although the player moved right.
    camera.facingAxis = {0.0f, 1.0f};
    s.object("/Player/Gun").transform().setRotation(eulerDegrees(0.0f, 0.0f, 90.0f)); // aims left
    moveTarget(s, {52, 25});                                                          // while running right
    EXPECT_NEAR(view(s).x, 49.0f, 1e-3f) << "the aim wins over the run";
    // The player goes back to x 50, so 53 means looking right and 47 looking left. The first case
    // also moves the player left from 52, and the view still looks right. Turning (0, 1) by 135
    // degrees points it down and left, which gives 47; unturned it has no sideways part, so 47
    // stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera.facingAxis = c.axis;
        s.object("/Player/Gun").transform().setRotation(eulerDegrees(c.turn));
        moveTarget(s, {50, 25});
        EXPECT_NEAR(view(s).x, c.viewX, 1e-3f);
    }
}

struct ShakeCase {
    const char* name;
    float shakeScale;
};

class CameraShake : public ::testing::TestWithParam<ShakeCase> {};

// The shake is an offset on top of the followed position. It must stay within the strength times
// shakeScale and be exactly gone when its time is up.
TEST_P(CameraShake, WobblesWithinItsStrengthThenSettlesExactlyOnTheTarget) {
    SceneFromText s = sceneFromText(
        cameraScene(R"("smoothTime": 0, "shakeScale": )" + std::to_string(GetParam().shakeScale)));
    s.scene->frame(kFrame);
    Camera::ShakeAll(*s.scene, 0.5f, 0.25f);
    float widest = 0.0f;
    // 16 frames of 1/64 s are exactly the 0.25 s of the shake, so the last frame of the loop is
    // already the settled one.
    for (int i = 0; i < 16; ++i) { // the quarter second
        s.scene->frame(kFrame);
        const glm::vec2 off = view(s) - glm::vec2(50, 25);
        widest = std::max({widest, std::abs(off.x), std::abs(off.y)});
    }
    // The limit holds for x and y separately: 0.5 for a scale of 1 and 1.0 for a scale of 2, with
    // a little room for rounding.
    EXPECT_LE(widest, 0.5f * GetParam().shakeScale + 1e-5f);
    // The lower limit makes sure that something moved, since a shake that did nothing would also
    // pass the check above.
    if (GetParam().shakeScale > 0.0f)
        EXPECT_GT(widest, 0.1f * GetParam().shakeScale);
    else
        EXPECT_EQ(widest, 0.0f) << "a scale of 0 turns shaking off";
    EXPECT_EQ(view(s), glm::vec2(50, 25)) << "settled where it follows, no drift";
}

INSTANTIATE_TEST_SUITE_P(Scales, CameraShake,
                         ::testing::Values(ShakeCase{"Off", 0.0f}, ShakeCase{"Normal", 1.0f},
                                           ShakeCase{"Double", 2.0f}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(Camera, ShakeStaysInsideTheLevelAndAWeakerOneDoesNotCutAStrongerShort) {
    // A target at x 3 presses the view against its left limit at 10, so a shake to the left would
    // show the outside of the level unless the bound is applied after it. In y the view has room,
    // so the strength is measured there.
    SceneFromText s = sceneFromText(cameraScene(R"("smoothTime": 0)", {3, 25}));
    s.scene->frame(kFrame);
    Camera& camera = s.component<Camera>("/Camera");
    camera.Shake(1.0f, 0.5f);
    s.scene->frame(kFrame);
    camera.Shake(0.1f, 0.05f); // a graze during a blast
    float widest = 0.0f;
    // The graze would be over after 0.05 s, about three frames, and is at most 0.1 strong. A swing
    // above 0.3 can therefore only come from the blast, which lasts 0.5 s and is still running
    // when the loop ends.
    for (int i = 0; i < 16; ++i) {
        s.scene->frame(kFrame);
        EXPECT_GE(view(s).x, 10.0f) << "never past the level's left edge";
        widest = std::max(widest, std::abs(view(s).y - 25.0f));
    }
    EXPECT_GT(widest, 0.3f) << "the blast kept shaking after the graze would have ended";
    // A shake needs a length above 0.
    EXPECT_THROW(camera.Shake(1.0f, 0.0f), std::invalid_argument);
}

TEST(CameraShaker, ShakesEveryCameraEachTimeItsObjectComesIntoPlay) {
    SceneFromText s = sceneFromText(R"([{"name": "Player", "position": [50, 25]},
        {"name": "Camera", "components": [{"type": "Camera", "follow": "/Player", "size": 5, "aspect": 2, "smoothTime": 0}]},
        {"name": "Blast", "active": false, "components": [{"type": "CameraShaker", "strength": 0.5, "seconds": 0.25}]}])");
    s.scene->frame(kFrame);
    GameObject& blast = s.object("/Blast");
    // The second round shows that the shake belongs to each activation and not just to the first.
    // The object has to be switched off in between, or SetActive(true) would change nothing.
    for (int blastNumber = 0; blastNumber < 2; ++blastNumber) {
        SCOPED_TRACE(blastNumber);
        blast.SetActive(true);
        float widest = 0.0f;
        // 16 frames cover the whole 0.25 s, so the view is back on the player before the next
        // round starts.
        for (int i = 0; i < 16; ++i) {
            s.scene->frame(kFrame);
            widest = std::max(widest, std::abs(view(s).x - 50.0f));
        }
        EXPECT_GT(widest, 0.1f);
        EXPECT_EQ(view(s), glm::vec2(50, 25));
        blast.SetActive(false); // back to its pool
    }
}

TEST(CameraShaker, NegativeStrengthOrNoLengthAreSceneErrors) {
    // Each text breaks one field and keeps the other valid, so neither error can hide behind the
    // other.
    for (const char* fields : {R"("strength": -1, "seconds": 1)", R"("strength": 1, "seconds": 0)"}) {
        SCOPED_TRACE(fields);
        EXPECT_THROW(
            sceneFromText(std::string(R"([{"name": "Blast", "components": [{"type": "CameraShaker", )") +
                          fields + "}]}]"),
            SceneError);
    }
}

TEST(Camera, BadViewOrBoundsAreSceneErrors) {
    // Each entry is added to a scene that is otherwise valid. A boundsMin of [0, 60] lies above
    // the upper bound of 50, a facingAxis of [0, 0] has no direction, and flashScale is refused
    // both below 0 and above 1.
    const char* bad[] = {
        R"("size": 0)",          R"("aspect": -1)",      R"("smoothTime": -0.1)", R"("boundsMin": [0, 60])",
        R"("deadZone": -1)",     R"("lookAhead": -0.5)", R"("shakeScale": -1)",   R"("facingAxis": [0, 0])",
        R"("flashScale": -0.1)", R"("flashScale": 1.5)"};
    for (const char* fields : bad) {
        SCOPED_TRACE(fields);
        EXPECT_THROW(sceneFromText(cameraScene(fields)), SceneError);
    }
}

} // namespace
} // namespace hex::test
