// What a hit shows: the struck enemy's (or the boss's) sprites flash and fade, scaled by the
// camera's flashScale, and a damage number rises from its pool and goes back to it; critical
// hits are drawn larger and in their own colour; the killing blow shows its number; a new life
// is no hit. Runs in the witch's rig on frames of 1/64 s (the flash lasts eight of them).
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bosses/BossHealth.h"
#include "effects/DamageNumber.h"
#include "effects/HitFeedback.h"
#include "foundation/ObjPoolNew.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/serial/SceneError.h"
#include "tests/player/WitchRig.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

// Less than 1 on purpose of the checks: a flash drawn at full alpha would not match the configured
// colour.
constexpr float kFlashAlpha = 0.8f;
constexpr Color kCritical{1.0f, 0.5f, 0.0f, 1.0f};

// Builds the component's fields with optional changes. merge_patch overwrites or adds keys, and a
// null value removes one, so {"flashOf", nullptr} gives a component without that field.
json feedback(const json& more = json::object()) {
    json f = {{"type", "HitFeedback"},
              {"flashSeconds", 0.125},
              {"flashColor", {1, 1, 1, kFlashAlpha}},
              {"numberPool", "PoolDamageNumber"},
              {"flashOf", "Pic"}};
    f.merge_patch(more);
    return f;
}

// Tests change the fields first and call build() afterwards; build() reads them once to write the
// scene, so later changes have no effect.
struct FeedbackRig {
    WitchRig rig;
    json camera = nullptr; // a Camera component's fields; null: no camera
    json hitFeedback = feedback();
    // The pool's startAmount, that is, how many copies it starts with.
    int numberCopies = 2;

    WitchRig& build() {
        // Three digit sprites limit a damage number to three figures, which is why larger damage
        // shows as 999.
        json digits = json::array();
        for (int i = 0; i < 3; ++i)
            digits.push_back(
                {{"name", "D" + std::to_string(i)}, {"components", {{{"type", "SpriteRenderer"}}}}});
        // The copied object is written to its own file before the rig is built, since the pool
        // refers to it by file name. It is inactive, so a copy shows only once it is handed out.
        rig.dir.write("number.json",
                      json{{"name", "Number"},
                           {"active", false},
                           {"components",
                            {{{"type", "DamageNumber"},
                              {"sheet", "digits"},
                              {"seconds", 0.5},
                              {"rise", 1},
                              {"spacing", 0.4},
                              {"criticalColor", {kCritical.r, kCritical.g, kCritical.b, kCritical.a}},
                              {"criticalScale", 1.5}}}},
                           {"children", digits}}
                          .dump());
        rig.extraObjects.push_back(
            {{"name", "PoolDamageNumber"},
             {"components",
              {{{"type", "ObjPoolNew"}, {"objectToPool", "number.json"}, {"startAmount", numberCopies}}}}});
        // The enemy stands at x = 5, y = 0.3 with 100 health; the expected positions and damage
        // figures below rest on these values.
        json enemy = crateAt("Enemy", {5.0f, 0.3f}, 100.0f);
        enemy["components"].push_back(hitFeedback);
        rig.extraObjects.push_back(enemy);
        if (!camera.is_null()) {
            json c = {{"type", "Camera"}};
            c.merge_patch(camera);
            rig.extraObjects.push_back({{"name", "Camera"}, {"components", {c}}});
        }
        rig.build();
        // One frame passes before the test gets the rig, so its first change of health falls in a
        // scene that is already running.
        rig.frames64(1);
        return rig;
    }

    Enemy& enemy() { return enemyOf(rig); }
    // Looks the sprite up anew on each call and returns the flash colour's alpha, which is 0 when
    // nothing flashes.
    float flash() { return rig.object("/Enemy/Pic").GetComponent<SpriteRenderer>()->flash.a; }
    // The one number out of the pool; fails when there is not exactly one.
    DamageNumber& number() {
        DamageNumber* out = nullptr;
        int active = 0;
        for (Transform* t : rig.object("/PoolDamageNumber").transform().children())
            if (t->gameObject().activeSelf()) {
                out = t->gameObject().GetComponent<DamageNumber>();
                ++active;
            }
        // A reference cannot stand for "no number", so a wrong count throws, and googletest
        // reports the exception as a failure of the test.
        if (active != 1) throw std::runtime_error(std::to_string(active) + " numbers out, not 1");
        return *out;
    }
    // Reads the first digit's sprite as a sample for the whole number.
    Color digitColor() {
        return number().transform().children()[0]->gameObject().GetComponent<SpriteRenderer>()->color;
    }
};

TEST(HitFlash, StartsOnAHitAndFadesOutOverItsSeconds) {
    FeedbackRig f;
    f.build();
    EXPECT_EQ(f.flash(), 0.0f) << "no hit, no flash";
    // Tests lower the health directly and mark no hit; the feedback notices the drop in the next
    // frame.
    f.enemy().heal -= 10.0f;
    f.rig.frames64(1);
    EXPECT_FLOAT_EQ(f.flash(), kFlashAlpha) << "full strength in the frame that sees the hit";
    // Four of the flash's eight frames leave half of the strength, 0.8 * 0.5 = 0.4. A frame of
    // 1/64 s is exact in binary, so the times add up without rounding.
    f.rig.frames64(4);
    EXPECT_FLOAT_EQ(f.flash(), kFlashAlpha * 0.5f);
    f.rig.frames64(4);
    EXPECT_EQ(f.flash(), 0.0f) << "over after flashSeconds";
    // Further frames must leave the flash at 0 and not carry it below.
    f.rig.frames64(10);
    EXPECT_EQ(f.flash(), 0.0f);
}

TEST(HitFlash, ASecondHitStartsTheFlashAgain) {
    FeedbackRig f;
    f.build();
    f.enemy().heal -= 10.0f;
    // The first of these frames shows full strength and five more fade it to 3/8. The second hit
    // therefore has something to restart, and the result must be full strength again, not a sum.
    f.rig.frames64(6);
    f.enemy().heal -= 10.0f;
    f.rig.frames64(1);
    EXPECT_FLOAT_EQ(f.flash(), kFlashAlpha);
}

struct ScaleCase {
    const char* name;
    float flashScale;
    float shown; // of the flash colour's alpha
};
// googletest finds this by argument-dependent lookup. Without it the struct would be printed as
// raw bytes, including a pointer that can change between runs.
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class FlashScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(FlashScale, TheCamerasSettingScalesTheFlash) {
    FeedbackRig f;
    f.camera = {{"flashScale", GetParam().flashScale}};
    f.build();
    f.enemy().heal -= 10.0f;
    f.rig.frames64(1);
    EXPECT_FLOAT_EQ(f.flash(), kFlashAlpha * GetParam().shown);
    // Even at scale 0 the component's own strength is 1 in the frame of the hit, so the setting
    // affects the picture alone.
    EXPECT_EQ(f.rig.object("/Enemy").GetComponent<HitFeedback>()->flashStrength(), 1.0f)
        << "the rules' flash runs as ever; only its drawing is scaled";
}

INSTANTIATE_TEST_SUITE_P(Settings, FlashScale,
                         ::testing::Values(ScaleCase{"Full", 1.0f, 1.0f}, ScaleCase{"Half", 0.5f, 0.5f},
                                           ScaleCase{"ZeroShowsNone", 0.0f, 0.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

class BadFlashScale : public ::testing::TestWithParam<float> {};

// The load has to throw. Only SceneError is caught, so another kind of exception would fail the
// test, and the message must name object, component and field.
TEST_P(BadFlashScale, AValueOutsideZeroToOneStopsTheLoad) {
    FeedbackRig f;
    f.camera = {{"flashScale", GetParam()}};
    try {
        f.build();
        ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr("/Camera: Camera.flashScale: must lie in 0..1"));
    }
}

// One value on each side of the allowed range.
INSTANTIATE_TEST_SUITE_P(Values, BadFlashScale, ::testing::Values(-0.1f, 1.5f));

TEST(DamageNumbers, AHitTakesANumberFromThePoolThatGoesBackAfterItsSeconds) {
    FeedbackRig f;
    f.build();
    f.enemy().heal -= 37.0f;
    f.rig.frames64(1);
    DamageNumber& shown = f.number();
    EXPECT_EQ(shown.shown(), "37");
    EXPECT_EQ(shown.transform().localScale().x, 1.0f);
    EXPECT_EQ(f.digitColor(), Color{});
    const float startY = shown.transform().position().y;
    // 16 frames are 0.25 s, half of the number's life, so it is still out while its height is
    // checked.
    f.rig.frames64(16);
    EXPECT_GT(shown.transform().position().y, startY) << "it rises";
    // With these the number has had 34 frames, just past the 32 that make 0.5 s.
    f.rig.frames64(17);
    EXPECT_EQ(f.rig.activeCopies("/PoolDamageNumber"), 0) << "back in its pool after 0.5 s";
}

TEST(DamageNumbers, StayAtFullStrengthForHalfTheirSecondsThenFadeAndComeBackInTheNextHitsColour) {
    FeedbackRig f;
    f.numberCopies = 1; // the next hit takes the same copy again
    f.build();
    f.enemy().heal -= 5.0f;
    f.rig.frames64(10); // 10/64 s of 0.5
    EXPECT_EQ(f.digitColor(), Color{});
    // 30 frames in all are about 0.47 s of 0.5, so the number is well into its fade but not yet
    // back in the pool.
    f.rig.frames64(20);
    const Color late = f.digitColor();
    EXPECT_GT(late.a, 0.0f);
    EXPECT_LT(late.a, 0.5f) << "fading over the second half";
    f.rig.frames64(4);
    ASSERT_EQ(f.rig.activeCopies("/PoolDamageNumber"), 0);
    // The mark is set before the damage, so the next drop in health counts as critical.
    HitFeedback::MarkCritical(f.rig.object("/Enemy"));
    f.enemy().heal -= 5.0f;
    f.rig.frames64(1);
    // Comparing the whole colour covers the alpha too: a copy that kept the faded value from its
    // last use would fail here.
    EXPECT_EQ(f.digitColor(), kCritical) << "the reused copy at full strength in the critical colour";
    EXPECT_EQ(f.rig.copies("/PoolDamageNumber"), 1);
}

TEST(DamageNumbers, ManyHitsReuseThePooledCopies) {
    FeedbackRig f;
    f.build();
    // A number lives 32 frames and hits come every 20, so the first is gone before the third hit
    // at frame 40 and two copies are enough for all twelve.
    for (int hit = 0; hit < 12; ++hit) {
        f.enemy().heal -= 1.0f;
        f.rig.frames64(20); // a new hit every 20 frames: at most two numbers out at once
    }
    EXPECT_EQ(f.rig.copies("/PoolDamageNumber"), 2) << "no copy made beyond the pool's first";
}

TEST(DamageNumbers, QuickHitsStepSidewaysInAFixedRound) {
    FeedbackRig f;
    f.numberCopies = 5;
    f.hitFeedback = feedback({{"numberSpread", 0.5}, {"numberOffset", {0, 1}}});
    f.build();
    std::vector<float> xs;
    for (int hit = 0; hit < 6; ++hit) {
        f.enemy().heal -= 1.0f;
        f.rig.frames64(1);
        float x = 0.0f;
        // The newest number is picked out by its exact starting height, the enemy's 0.3 plus the
        // offset of 1; earlier ones have already risen above it.
        for (Transform* t : f.rig.object("/PoolDamageNumber").transform().children())
            if (t->gameObject().activeSelf() && t->position().y == 0.3f + 1.0f) x = t->position().x;
        xs.push_back(x - 5.0f);
        // These frames let the number leave its starting height, or the next search could not tell
        // the two apart.
        f.rig.frames64(4);
    }
    // The round has five places: the middle, the full spread to the right and left, then half of
    // it to the right and left. The sixth hit starts over at the middle.
    EXPECT_EQ(xs, (std::vector<float>{0.0f, 0.5f, -0.5f, 0.25f, -0.25f, 0.0f}));
}

TEST(DamageNumbers, TheHitsOfOneFrameShowAsOneNumber) {
    FeedbackRig f;
    f.build();
    // The feedback sees only the health left at its next look, so the two drops reach it as one of
    // 30.5, shown as 31.
    f.enemy().heal -= 10.0f;
    f.enemy().heal -= 20.5f;
    f.rig.frames64(1);
    EXPECT_EQ(f.number().shown(), "31") << "rounded to whole points";
}

TEST(DamageNumbers, ACriticalHitIsLargerAndInItsOwnColour) {
    FeedbackRig f;
    f.build();
    HitFeedback::MarkCritical(f.rig.object("/Enemy"));
    f.enemy().heal -= 20.0f;
    f.rig.frames64(1);
    EXPECT_EQ(f.number().transform().localScale().x, 1.5f);
    EXPECT_EQ(f.digitColor(), kCritical);
    // 40 frames outlast the first number's 32, so number() finds just the second one, which shows
    // normal size because the first hit used up the mark.
    f.rig.frames64(40);
    f.enemy().heal -= 20.0f;
    f.rig.frames64(1);
    EXPECT_EQ(f.number().transform().localScale().x, 1.0f) << "the mark lasts one hit";
}

TEST(DamageNumbers, TheKillingBlowShowsItsNumber) {
    FeedbackRig f;
    f.build();
    // From 100 down to -20 is a drop of 120; the part below zero counts in the number as well.
    f.enemy().heal = -20.0f;
    f.rig.frames64(1);
    EXPECT_FALSE(f.rig.object("/Enemy").activeSelf()) << "dead and pooled";
    // The number hangs under its pool and not under the enemy, so it stays visible after the enemy
    // is switched off.
    EXPECT_EQ(f.number().shown(), "120");
}

TEST(DamageNumbers, ANewLifeIsNoHit) {
    FeedbackRig f;
    f.build();
    f.enemy().heal = -20.0f;
    // Long enough for the killing blow's own number to return, so any number seen later would come
    // from the new life.
    f.rig.frames64(40);
    ASSERT_EQ(f.rig.activeCopies("/PoolDamageNumber"), 0);
    // The crate went to the pool of its kind, which hands it out again with its health anew.
    GameObject* again =
        f.rig.object("/Enemy02Pool").GetComponent<ObjPoolNew>()->SpawnObject({5, 0.3f, 0}, {});
    // It must be the very same object, whose feedback has already seen the health at -20; on
    // another object the checks below would prove nothing. The rise back to full health must not
    // count as damage.
    ASSERT_EQ(again, &f.rig.object("/Enemy"));
    f.rig.frames64(2);
    EXPECT_EQ(f.rig.activeCopies("/PoolDamageNumber"), 0);
    EXPECT_EQ(f.flash(), 0.0f);
}

TEST(DamageNumbers, ANumberTooLongForItsDigitsShowsNines) {
    FeedbackRig f;
    f.build();
    f.enemy().heal -= 12345.0f;
    f.rig.frames64(1);
    EXPECT_EQ(f.number().shown(), "999");
}

TEST(HitFlash, TheBossFlashesAllItsParts) {
    FeedbackRig f;
    // This feedback has neither flashOf nor numberPool. Without flashOf the flash covers the
    // sprites below the boss at different depths, one of them a grandchild.
    f.rig.extraObjects.push_back(json::parse(R"({"name": "Boss", "components": [
        {"type": "BossHealth", "heal": 500},
        {"type": "HitFeedback", "flashSeconds": 0.125, "flashColor": [1, 0.9, 0.8, 1]}],
      "children": [
        {"name": "Head", "children": [{"name": "Pic", "components": [{"type": "SpriteRenderer"}]}]},
        {"name": "Tail", "components": [{"type": "SpriteRenderer"}]}]})"));
    f.build();
    f.rig.object("/Boss").GetComponent<BossHealth>()->heal -= 50.0f;
    f.rig.frames64(1);
    for (const char* part : {"/Boss/Head/Pic", "/Boss/Tail"})
        EXPECT_EQ(f.rig.object(part).GetComponent<SpriteRenderer>()->flash, (Color{1.0f, 0.9f, 0.8f, 1.0f}))
            << part;
    // The pool exists in this scene, so its zero shows that the boss really asked for no number.
    EXPECT_EQ(f.rig.activeCopies("/PoolDamageNumber"), 0) << "no numberPool, no numbers";
}

// The fields are patched into the enemy's feedback. When onAnEnemy is false, a second object is
// added that has a HitFeedback but no health to watch.
struct BadSceneCase {
    const char* name;
    json feedbackFields;
    bool onAnEnemy;
    const char* message;
};
void PrintTo(const BadSceneCase& c, std::ostream* os) {
    *os << c.name;
}

class BadFeedback : public ::testing::TestWithParam<BadSceneCase> {};

TEST_P(BadFeedback, IsASceneErrorNamingWhatIsMissing) {
    FeedbackRig f;
    f.hitFeedback = feedback(GetParam().feedbackFields);
    if (!GetParam().onAnEnemy) {
        // flashOf is removed here, so the missing Enemy or BossHealth is what the error is about.
        f.rig.extraObjects.push_back(
            {{"name", "Lonely"}, {"components", {feedback({{"flashOf", nullptr}})}}});
    }
    // build() loads the scene and also runs a frame, so an error raised at either point is caught.
    // The check looks for part of the message, which leaves room for text around it.
    try {
        f.build();
        ADD_FAILURE() << "ran";
    } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
}

// A flash time of 0 is refused as well, not just negative ones. A pool name that matches no active
// object is reported with the name that was looked for.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFeedback,
    ::testing::Values(BadSceneCase{"NothingToWatch", json::object(), false,
                                   "/Lonely: HitFeedback needs an Enemy or a BossHealth"},
                      BadSceneCase{"NoFlashTime",
                                   {{"flashSeconds", 0}},
                                   true,
                                   "HitFeedback.flashSeconds: expected a number of seconds above 0"},
                      BadSceneCase{"NoSuchPool",
                                   {{"numberPool", "PoolNowhere"}},
                                   true,
                                   "/Enemy: HitFeedback.numberPool: needs an active object \"PoolNowhere\""}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace hex::test
