// The character's health: the hit cooldown, the red flash, regeneration, the bar and text, and
// the restart of the run at zero health.
#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

#include <glm/geometric.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/media/Camera.h"
#include "tests/player/PlayerScene.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

TEST(PlayerHealth, HitsInsideTheCooldownAreIgnoredCompletely) {
    // The table walks the clock over both edges of the cooldown, 5.5 against 6.0 and 6.9 against
    // 7.0. Both gaps count from the last accepted hit, since an ignored hit must not restart the
    // cooldown: the one at 5.5 does not push back the one at 6.0.
    PlayerScene s("PlayerHealth", {{"cd", 1}});
    const struct {
        int frame; // frames of 0.1 s run before the hit: game time = frame / 10
        int hit;
        bool accepted;
    } hits[] = {
        {5, 7, false},  // the run starts inside the cooldown
        {50, 7, true},  // 5.0
        {55, 7, false}, // 5.5
        {60, 7, true},  // 6.0: a gap of exactly cd counts
        {69, 7, false}, // 6.9
        {70, 0, true},  // 7.0: a hit of 0 points still restarts the cooldown and flashes
        {75, 7, false}, // 7.5
    };
    int framesRun = 0;
    int flashes = 0;
    // Frames in the table are absolute, so the loop runs the difference to the previous hit: 50 -
    // 5 = 45 frames before the second one. The rows have to stay in rising order, because a
    // negative count would run no frame.
    for (const auto& h : hits) {
        SCOPED_TRACE("hit at game time " + std::to_string(h.frame / 10.0));
        s.frames(h.frame - framesRun, 0.1f);
        framesRun = h.frame;
        const int before = s.health().health;
        const float alphaBefore = s.red().color.a;
        s.health().Hit(h.hit);
        // The sound count is cumulative over the table, so an ignored hit has to leave it, the
        // health and the alpha as they were.
        flashes += h.accepted ? 1 : 0;
        EXPECT_EQ(s.health().health, before - (h.accepted ? h.hit : 0));
        EXPECT_EQ(s.audio->plays("hurt"), flashes);
        EXPECT_EQ(s.red().color.a, h.accepted ? 0.14f : alphaBefore);
    }
}

TEST(PlayerHealth, AnAcceptedHitShakesTheViewAndAnIgnoredOneDoesNot) {
    PlayerScene s("PlayerHealth", {{"cd", 1}, {"hitShake", 0.5}, {"hitShakeSeconds", 0.25}});
    GameObject& eye = s.scene->createObject("Camera");
    eye.AddComponent<Camera>()->smoothTime = 0.0f;
    s.scene->awaken(eye);
    // The shake is measured as the camera's distance from the origin in x and y, so the camera has
    // to rest at the origin for a calm view to read 0.
    const auto widestShake = [&] {
        float widest = 0.0f;
        // 16 frames of 1/64 s make 0.25 s, the whole of hitShakeSeconds, so the first shake is
        // over when the first call returns and cannot leak into the second measurement.
        for (int i = 0; i < 16; ++i) {
            s.scene->frame(1.0f / 64.0f);
            widest = std::max(widest, glm::length(glm::vec2(eye.transform().position())));
        }
        return widest;
    };
    // 70/64 s is about 1.09 s against a cd of 1. The 16 frames measured after the first hit add
    // 0.25 s, far short of another cooldown.
    s.frames(70, 1.0f / 64.0f); // past the cooldown the run starts in
    s.health().Hit(1);
    EXPECT_GT(widestShake(), 0.1f);
    s.health().Hit(1); // inside the cooldown
    EXPECT_EQ(widestShake(), 0.0f);
}

// hitShake is given without hitShakeSeconds. The error has to come out of the first frame, not out
// of building the scene, which stands outside the try block.
TEST(PlayerHealth, AHitShakeWithNoLengthIsRefused) {
    PlayerScene s("PlayerHealth", {{"hitShake", 0.5}});
    try {
        s.scene->frame(0.02f);
        ADD_FAILURE() << "a shake of no length was taken";
    } catch (const std::logic_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("PlayerHealth.hitShakeSeconds"));
    }
}

TEST(PlayerHealth, TheFlashFadesOverTenPhysicsSteps) {
    PlayerScene s("PlayerHealth", {{"cd", 0}});
    // A frame of zero length starts the scene without a physics step, so the flash is seen at its
    // full alpha before any fading.
    s.scene->frame(0.0f);
    s.health().Hit(1);
    EXPECT_EQ(s.red().color, (Color{1.0f, 0.3706199f, 0.3706199f, 0.14f}));
    // Alpha falls by 0.02 for four steps, 0.14 to 0.06, then by 0.01 for six, reaching 0 at step
    // ten. The eleventh entry checks that it stays there.
    const std::array<float, 11> afterStep = {0.12f, 0.1f,  0.08f, 0.06f, 0.05f, 0.04f,
                                             0.03f, 0.02f, 0.01f, 0.0f,  0.0f};
    for (std::size_t step = 0; step < afterStep.size(); ++step) {
        SCOPED_TRACE("after physics step " + std::to_string(step + 1));
        // The scene's physicsStep is 0.02, so one such frame makes one step of the fade.
        s.scene->frame(0.02f);
        EXPECT_EQ(s.red().color, (Color{1.0f, 0.3706199f, 0.3706199f, afterStep[step]}));
    }
    EXPECT_EQ(s.audio->plays("hurt"), 1);
}

// Left running, the first flash would reach its tenth step seven steps after the second hit and
// set alpha to 0. The second hit starts the sequence over instead: eight steps in, alpha is 0.02,
// and two more bring it to 0.
TEST(PlayerHealth, ASecondFlashDuringTheFirstIsNotClearedByIt) {
    PlayerScene s("PlayerHealth", {{"cd", 0}});
    s.scene->frame(0.0f);
    s.health().Hit(1);
    s.frames(3, 0.02f);
    s.health().Hit(1);
    s.frames(8, 0.02f); // the first flash has ended; the second is at its eighth step
    EXPECT_EQ(s.red().color.a, 0.02f);
    s.frames(2, 0.02f);
    EXPECT_EQ(s.red().color.a, 0.0f);
    EXPECT_EQ(s.audio->plays("hurt"), 2);
}

// The rate is 1 + heal_lv / 100 points a second. At level 50 a frame of 0.5 s puts 0.75 in the
// accumulator; a second one makes 1.5, which pays out one point and keeps 0.5. heal_lv belongs to
// the stat sheet, hence the override on Bullet.
TEST(PlayerHealth, RegeneratesOnePointPerSecondFasterWithHealLv) {
    const struct {
        int heal_lv;
        float frameTime;
        int frames;
        int gained;
        float left; // in the accumulator
    } cases[] = {
        {0, 2.5f, 1, 2, 0.5f},                            // one long frame: every whole point at once
        {0, 0.25f, 3, 0, 0.75f},  {50, 2.0f, 1, 3, 0.0f}, // 1.5 points a second
        {50, 0.5f, 1, 0, 0.75f},  {50, 0.5f, 2, 1, 0.5f}, // a point every 2/3 s
        {100, 0.25f, 2, 1, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("heal_lv " + std::to_string(c.heal_lv) + ", " + std::to_string(c.frames) +
                     " frame(s) of " + std::to_string(c.frameTime) + " s");
        PlayerScene s("Bullet", {{"heal_lv", c.heal_lv}});
        s.scene->frame(0.0f);
        s.frames(c.frames, c.frameTime);
        EXPECT_EQ(s.health().health, 300 + c.gained);
        EXPECT_FLOAT_EQ(s.health().heallADDTimer, c.left);
    }
}

// healthMax stays at 300 here, so what holds back the points due after 2 s is the range of int,
// not the displayed maximum.
TEST(PlayerHealth, RegenerationStopsAtTheLargestHealthInsteadOfWrapping) {
    PlayerScene s("PlayerHealth", {{"health", std::numeric_limits<int>::max()}});
    s.scene->frame(0.0f);
    s.frames(2, 1.0f);
    EXPECT_EQ(s.health().health, std::numeric_limits<int>::max());
}

TEST(PlayerHealth, BarAndTextShowTheHealthWhichRegenerationTakesPastTheMaximum) {
    PlayerScene s;
    s.scene->frame(0.0f);
    EXPECT_EQ(s.healthText().text, "300/300");
    s.frames(4, 0.25f); // the fourth frame regenerates the point after drawing
    EXPECT_EQ(s.healthText().text, "300/300");
    s.scene->frame(0.25f);
    EXPECT_EQ(s.health().health, 301);
    EXPECT_EQ(s.healthText().text, "301/300");
    EXPECT_EQ(s.healthBar().maxValue(), 300.0f);
    EXPECT_EQ(s.healthBar().value(), 300.0f) << "the bar holds the value to its range";
    // The bar's range follows healthMax at each draw, so 301 fits once the maximum is 450. The
    // zero-length frame redraws without adding regeneration.
    s.health().healthMax = 450;
    s.scene->frame(0.0f);
    EXPECT_EQ(s.healthBar().maxValue(), 450.0f);
    EXPECT_EQ(s.healthBar().value(), 301.0f);
    EXPECT_EQ(s.healthText().text, "301/450");
}

TEST(PlayerHealth, HealthAtZeroOrBelowRestartsTheRunFromTheSceneFile) {
    PlayerScene s("PlayerHealth", {{"health", 250}});
    // 2 s of play put the hit past the cooldown. Points regenerated meanwhile do not matter, as
    // health is set by hand below.
    s.frames(20, 0.1f);
    s.sheet().money = 999;
    s.health().health = 3;
    // Scenes and buttons reach the hit by its operation name with an int argument.
    const OpArg five[] = {5.0};
    PlayerHealth::type().findOperation("Hit")->call(s.health(), five);
    // Hit does not hold health at zero: 3 - 5 leaves -2, and the restart waits for the next frame.
    EXPECT_EQ(s.health().health, -2);
    EXPECT_EQ(s.scene->reloadCount(), 0u);
    s.scene->frame(0.1f);
    EXPECT_EQ(s.scene->reloadCount(), 1u) << "the restart comes at the end of the frame";
    EXPECT_EQ(s.health().health, 250) << "every value back to the scene's";
    EXPECT_EQ(s.sheet().money, 0);
    EXPECT_EQ(s.red().color.a, 0.0f) << "the flash of the old run is gone with it";
    // 0.3 s is too short to regenerate a point, so the text still reads 250.
    s.frames(3, 0.1f);
    EXPECT_EQ(s.scene->reloadCount(), 1u) << "the new run lives on";
    EXPECT_EQ(s.healthText().text, "250/300");
}

TEST(PlayerHealth, ExactlyZeroHealthRestartsToo) {
    PlayerScene s;
    s.scene->frame(0.0f);
    // Health is set without going through Hit, so the frame itself has to notice the zero, even
    // when no time passes.
    s.health().health = 0;
    s.scene->frame(0.0f);
    EXPECT_EQ(s.scene->reloadCount(), 1u);
}

TEST(PlayerHealth, RestartGameReloadsAtTheEndOfTheFrame) {
    PlayerScene s;
    s.scene->frame(0.1f);
    s.health().health = 120;
    // At 120 health the zero check has no reason to restart, so the reload counted below comes
    // from this operation.
    PlayerHealth::type().findOperation("RestartGame")->call(s.health(), {});
    EXPECT_EQ(s.health().health, 120) << "nothing changes before the frame ends";
    s.scene->frame(0.1f);
    EXPECT_EQ(s.scene->reloadCount(), 1u);
    EXPECT_EQ(s.health().health, 300);
}

TEST(PlayerHealth, AMissingWidgetNamesTheField) {
    for (const char* field : {"ss", "num", "red"}) {
        SCOPED_TRACE(field);
        // A null field unsets the reference, and the first frame has to report it with the
        // object's path. FAIL returns from the test, so a field that raises nothing also ends the
        // loop.
        PlayerScene s("PlayerHealth", {{field, nullptr}});
        try {
            s.scene->frame(0.02f);
            FAIL() << "no error";
        } catch (const std::logic_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(std::string("/Player: PlayerHealth.") + field));
        }
    }
}

} // namespace
} // namespace hex::test
