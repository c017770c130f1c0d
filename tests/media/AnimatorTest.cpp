// Animators: flags pick the state through the set's rule table, Play jumps to a state, time runs
// on scaled frame time; and the sprite manifest's animation data, with its errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/media/AnimationLibrary.h"
#include "platform/media/Animator.h"
#include "platform/serial/SceneError.h"
#include "tests/ui/SceneText.h"

namespace hex::test {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// An enemy sheet as artgen writes it, with its controller: Boom > Attack > Jump > Run > Idle.
const json kManifest = json::parse(R"({"sheets": {
    "enemy": {"frames": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}],
              "animations": {"Idle": {"frames": [0, 1], "fps": 4, "loop": true},
                             "Run": {"frames": [2, 3, 4, 5], "fps": 8, "loop": true},
                             "Jump": {"frames": [6], "fps": 1, "loop": true},
                             "Attack": {"frames": [7, 8], "fps": 4, "loop": false},
                             "Boom": {"frames": [9], "fps": 2, "loop": false}},
              "controller": {"default": "Idle", "rules": [
                  {"flag": "Boom", "state": "Boom"}, {"flag": "Attack", "state": "Attack"},
                  {"flag": "Jump", "state": "Jump"}, {"flag": "Run", "state": "Run"}]}},
    "spark": {"frames": [{}, {}, {}], "animations": {"Hit": {"frames": [0, 1, 2], "fps": 20, "loop": false}}},
    "witch": {"frames": [{}, {}], "animations": {"Idle": {"frames": [0], "fps": 1, "loop": true},
                                                "Run": {"frames": [1], "fps": 1, "loop": true}}},
    "tiles": {"frames": [{}], "animations": {}}}})");

// `fields` follows a comma in the JSON text, so it needs at least one field and no trailing comma;
// an empty string would not parse.
std::string animatorScene(const std::string& fields) {
    return R"([{"name": "Enemy", "children": [{"name": "Pic", "components": [{"type": "SpriteRenderer"}, {"type": "Animator", )" +
           fields + "}]}]}]";
}

// The callback gives the scene its library while the scene is being built, in time for the
// Animator to resolve its controller. Without that step a named controller is an error, as the
// NoLibrary case shows.
SceneFromText withLibrary(const std::string& fields = R"("controller": "enemy")") {
    return sceneFromText(animatorScene(fields), [](Scene& scene) {
        scene.addSystem(AnimationLibrary::fromManifest(kManifest, "sprites.json"));
    });
}

// `writes` is a list of pairs and not a map because order matters and a flag may occur twice, as
// when Jump is set and then cleared.
struct FlagCase {
    const char* name;
    std::vector<std::pair<std::string, bool>> writes;
    const char* state;
};

class FlagsPickTheState : public ::testing::TestWithParam<FlagCase> {};

// The state is read straight after the last write with no frame in between, so each SetBool has to
// run the rules itself.
TEST_P(FlagsPickTheState, ByTheFirstRuleWhoseFlagIsSet) {
    SceneFromText s = withLibrary();
    Animator& a = s.component<Animator>("/Enemy/Pic");
    for (const auto& [flag, value] : GetParam().writes)
        a.SetBool(flag, value);
    EXPECT_EQ(a.currentState(), GetParam().state);
}

// In JumpOverLeavesRun, Run gives Run, Jump then gives Jump because its rule stands higher, and
// clearing Jump lets the rule for Run match again, since that flag was never cleared. The case
// names become part of the gtest names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlagsPickTheState,
    ::testing::Values(FlagCase{"NoFlagsPlayTheDefault", {}, "Idle"}, FlagCase{"Run", {{"Run", true}}, "Run"},
                      FlagCase{"JumpBeatsRun", {{"Run", true}, {"Jump", true}}, "Jump"},
                      FlagCase{"JumpOverLeavesRun", {{"Run", true}, {"Jump", true}, {"Jump", false}}, "Run"},
                      FlagCase{
                          "BoomBeatsEverything", {{"Boom", true}, {"Run", true}, {"Attack", true}}, "Boom"},
                      FlagCase{"AllClearedBackToDefault", {{"Run", true}, {"Run", false}}, "Idle"},
                      FlagCase{"FlagsNoRuleNamesChangeNothing", {{"Box", true}}, "Idle"}),
    [](const auto& p) { return std::string(p.param.name); });

// The rules' new choice is compared with their previous choice, not with the state being played.
// After Play("Attack") the rules still choose Run, so setting Run again leaves Attack alone;
// setting Jump changes their choice and ends it.
TEST(Animator, PlayHoldsUntilTheFlagsChooseAnotherState) {
    SceneFromText s = withLibrary();
    Animator& a = s.component<Animator>("/Enemy/Pic");
    a.SetBool("Run", true);
    a.Play("Attack");
    EXPECT_EQ(a.currentState(), "Attack");
    a.SetBool("Run", true); // the same choice as before: no change
    EXPECT_EQ(a.currentState(), "Attack");
    a.SetBool("Jump", true);
    EXPECT_EQ(a.currentState(), "Jump");
    // With an animation set loaded, Play refuses a state the set lacks. An Animator without a set
    // takes any name, as a later test shows.
    EXPECT_THROW(a.Play("Fly"), std::invalid_argument);
}

// The frame times are sums of powers of two, so the clock adds them without rounding and the times
// can be compared with EXPECT_EQ.
TEST(Animator, TimeRunsOnScaledFrameTimeWrappingLoopsAndHoldingOnceStates) {
    SceneFromText s = withLibrary();
    Animator& a = s.component<Animator>("/Enemy/Pic");
    a.SetBool("Run", true); // 4 frames at 8 fps: half a second a pass
    s.scene->frame(0.125f);
    // 0.125 s of a 0.5 s pass is a quarter. A quarter of four frames is position 1 in [2, 3, 4,
    // 5], which is sheet frame 3.
    EXPECT_EQ(a.normalizedTime(), 0.25f);
    EXPECT_EQ(a.currentFrame(), 3);
    // The clock now stands at 0.125 + 0.25 + 0.25 = 0.625 s, or 1.25 passes, and the whole pass
    // drops out.
    s.scene->frame(0.25f);
    s.scene->frame(0.25f);
    EXPECT_EQ(a.normalizedTime(), 0.25f) << "a loop wraps";
    s.scene->setTimeScale(0.0f);
    s.scene->frame(0.125f);
    EXPECT_EQ(a.normalizedTime(), 0.25f) << "stands still at time scale 0";
    s.scene->setTimeScale(1.0f);
    // Run stays set; the Attack rule stands above it, so nothing has to be cleared first.
    a.SetBool("Attack", true); // 2 frames at 4 fps, once
    EXPECT_EQ(a.normalizedTime(), 0.0f) << "a new state starts from its beginning";
    // Attack lasts 2 / 4 = 0.5 s, so 0.25 s is half way: position 1 in [7, 8], sheet frame 8.
    s.scene->frame(0.25f);
    EXPECT_EQ(a.currentFrame(), 8);
    // These two frames bring Attack to 0.75 s, past its end at 0.5 s. The time is held at 1, and
    // the frame must be held as well, since 1 times 2 frames would be position 2, one beyond the
    // list.
    s.scene->frame(0.25f);
    s.scene->frame(0.25f);
    EXPECT_EQ(a.normalizedTime(), 1.0f);
    EXPECT_EQ(a.currentFrame(), 8) << "a finished once-state holds its last frame";
    a.Play("Attack");
    EXPECT_EQ(a.normalizedTime(), 1.0f) << "playing the current state again lets it run on";
}

// The parent is switched off and on, not the Animator's own object, so the reset has to follow
// activity inherited from above. Without keepStateOnDisable the Boom flag is gone and the state is
// Idle again; with it both survive the round trip.
TEST(Animator, DeactivationReturnsAPooledCopyToItsDefaultUnlessToldToKeepIt) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        SceneFromText s = withLibrary(std::string(R"("controller": "enemy", "keepStateOnDisable": )") +
                                      (keep ? "true" : "false"));
        Animator& a = s.component<Animator>("/Enemy/Pic");
        a.SetBool("Boom", true);
        s.object("/Enemy").SetActive(false);
        s.object("/Enemy").SetActive(true);
        EXPECT_EQ(a.GetBool("Boom"), keep);
        EXPECT_EQ(a.currentState(), keep ? "Boom" : "Idle");
    }
}

TEST(Animator, ScenariosDumpStateAndFlags) {
    SceneFromText s = withLibrary();
    Animator& a = s.component<Animator>("/Enemy/Pic");
    a.SetBool("Run", true);
    a.SetBool("Jump", false);
    // Fields are looked up by name and written out as JSON, the form a scenario dump uses.
    const FieldTable& fields = *Animator::type().fields;
    EXPECT_EQ(fields.find("state")->write(a), "Run");
    // A flag that was written as false is listed, while Boom and Attack, which have rules but were
    // never written, are not.
    EXPECT_EQ(fields.find("flags")->write(a), json::parse(R"({"Run": true, "Jump": false})"));
}

// This scene has neither a library nor a controller name, which is allowed. Half a second passes,
// yet the time stays 0 because there is no clip whose length could measure it.
TEST(Animator, WithoutAControllerItKeepsFlagsAndPlayedStatesButNoClips) {
    SceneFromText s = sceneFromText(animatorScene(R"("keepStateOnDisable": false)"));
    Animator& a = s.component<Animator>("/Enemy/Pic");
    a.SetBool("Run", true);
    a.Play("Box");
    s.scene->frame(0.5f);
    EXPECT_TRUE(a.GetBool("Run"));
    EXPECT_EQ(a.currentState(), "Box");
    EXPECT_EQ(a.normalizedTime(), 0.0f);
    EXPECT_EQ(a.currentFrame(), -1);
}

// The spark sheet has no controller, but its single state Hit can only be the default. The witch
// sheet has two states and no controller, and that is an error.
TEST(Animator, ASingleStateSheetNeedsNoController) {
    SceneFromText s = withLibrary(R"("controller": "spark")");
    EXPECT_EQ(s.component<Animator>("/Enemy/Pic").currentState(), "Hit");
}

// `library` says whether the scene gets an AnimationLibrary, so one table covers both a bad name
// and a missing system.
struct BadController {
    const char* name;
    std::string fields;
    bool library;
    const char* fragment;
};

class BadControllers : public ::testing::TestWithParam<BadController> {};

// The error has to come while the scene is being built, before any frame runs, and its text must
// give the object's path and the field as well as the cause.
TEST_P(BadControllers, AreSceneErrorsNamingTheObject) {
    const BadController& c = GetParam();
    try {
        sceneFromText(animatorScene(c.fields), [&](Scene& scene) {
            if (c.library) scene.addSystem(AnimationLibrary::fromManifest(kManifest, "sprites.json"));
        });
        FAIL() << "no error";
    } catch (const SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr("/Enemy/Pic: Animator.controller"));
        EXPECT_THAT(e.what(), HasSubstr(c.fragment));
    }
}

// The tiles sheet is in the manifest, but its empty animation list makes no set, so it gets the
// same message as the unknown slime. NoLibrary uses the valid name enemy, which leaves the missing
// library as the only fault.
INSTANTIATE_TEST_SUITE_P(Cases, BadControllers,
                         ::testing::Values(BadController{"UnknownSet", R"("controller": "slime")", true,
                                                         "no animation set \"slime\""},
                                           BadController{"SheetWithoutAnimations", R"("controller": "tiles")",
                                                         true, "no animation set \"tiles\""},
                                           BadController{"NoLibrary", R"("controller": "enemy")", false,
                                                         "the scene has no animation library"},
                                           BadController{"NoDefault", R"("controller": "witch")", true,
                                                         "several states and no default"}),
                         [](const auto& p) { return std::string(p.param.name); });

// `sheet` is the whole sheet object as text, and `fragment` is the part of the message that
// follows the sheet's own path.
struct BadManifest {
    const char* name;
    std::string sheet; // the text of sheets.s
    const char* fragment;
};

class BadManifests : public ::testing::TestWithParam<BadManifest> {};

TEST_P(BadManifests, NameTheFileAndThePlaceInIt) {
    // Parsed outside the try block: the case text must be well-formed JSON, and only fromManifest
    // is expected to fail.
    const json manifest = json::parse(R"({"sheets": {"s": )" + GetParam().sheet + "}}");
    try {
        // The second argument is a label for messages. The data is already parsed, so no file of
        // that name is needed.
        AnimationLibrary::fromManifest(manifest, "assets/sprites.json");
        FAIL() << "no error";
    } catch (const SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr("assets/sprites.json: sheets.s"));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().fragment));
    }
}

// A valid animation for the controller cases, so that the controller is the only thing wrong with
// those sheets.
constexpr const char* kRun = R"("Run": {"frames": [0], "fps": 8, "loop": true})";

// The fragments include the place inside the sheet, down to the index in controller.rules[0]. In
// FrameOutsideTheSheet one frame is listed, so index 0 is fine and index 1 is the first one
// outside.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadManifests,
    ::testing::Values(
        BadManifest{"ZeroFps", R"({"animations": {"Run": {"frames": [0], "fps": 0, "loop": true}}})",
                    "animations.Run.fps: expected a number above 0"},
        BadManifest{"FrameOutsideTheSheet",
                    R"({"frames": [{}], "animations": {"Run": {"frames": [0, 1], "fps": 8, "loop": true}}})",
                    "animations.Run.frames: frame index 1 is not one of the sheet's frames"},
        BadManifest{"NoLoop", R"({"animations": {"Run": {"frames": [0], "fps": 8}}})",
                    "animations.Run: needs \"loop\""},
        BadManifest{
            "RuleForAMissingState",
            std::string(R"({"animations": {)") + kRun +
                R"(}, "controller": {"default": "Run", "rules": [{"flag": "Jump", "state": "Jump"}]}})",
            "controller.rules[0].state: \"Jump\" is not one of the sheet's animation states"},
        BadManifest{"DefaultMissing",
                    std::string(R"({"animations": {)") + kRun + R"(}, "controller": {"rules": []}})",
                    "controller: needs \"default\""},
        BadManifest{"UnknownControllerKey",
                    std::string(R"({"animations": {)") + kRun +
                        R"(}, "controller": {"default": "Run", "when": 1}})",
                    "controller: unknown key \"when\""}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace hex::test
