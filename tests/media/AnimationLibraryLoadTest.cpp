// Every started scene gets its animation sets from the sprite manifest of the asset folder: the
// controller artgen writes for a sheet is what an Animator naming that sheet obeys. The asset
// folder here is a fresh directory named by HEXGUN_ASSETS, holding the manifest a case writes (or
// none).
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "platform/media/AnimationLibrary.h"
#include "platform/media/Animator.h"
#include "platform/media/AssetPaths.h"
#include "platform/serial/SceneError.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// A walker sheet as artgen writes it: idle, run0, run1, jump; Idle, Run and Jump states.
json walkerSheet(const json& controller) {
    // Animations refer to frames by their index in the sheet, not by name: Run's [1, 2] means run0
    // and run1. That is where the frame numbers expected further down come from, 1 for the start
    // of Run and 3 for Jump.
    json sheet = json::parse(R"({
      "image": "walker.png", "frameWidth": 4, "frameHeight": 4, "columns": 4, "rows": 1,
      "pixelsPerUnit": 16, "pivot": [2, 4], "points": {},
      "frames": [{"name": "idle", "rect": [0, 0, 4, 4]}, {"name": "run0", "rect": [4, 0, 4, 4]},
                 {"name": "run1", "rect": [8, 0, 4, 4]}, {"name": "jump", "rect": [12, 0, 4, 4]}],
      "animations": {"Idle": {"frames": [0], "fps": 1, "loop": true},
                     "Run": {"frames": [1, 2], "fps": 8, "loop": true},
                     "Jump": {"frames": [3], "fps": 1, "loop": true}}})");
    // A null value adds no key at all, so a sheet without a controller differs from one holding
    // "controller": null.
    if (!controller.is_null()) sheet["controller"] = controller;
    return sheet;
}

// Each rule maps a flag to the state of the same name, and the rules keep the order of `flags`,
// because that order decides between two flags that are both set.
json rules(const std::vector<const char*>& flags) {
    json list = json::array();
    for (const char* flag : flags)
        list.push_back({{"flag", flag}, {"state", flag}});
    // The json library reads a brace list of pairs that start with strings as an object, so this
    // returns {"default": "Idle", "rules": [...]} and not nested arrays.
    return {{"default", "Idle"}, {"rules", list}};
}

// The controller value is the sheet's key under "sheets" in the manifest, which has to match the
// "walker" that writeManifest uses.
const char* const kWalker = R"([{"name": "Walker", "children": [{"name": "Pic", "components": [
    {"type": "SpriteRenderer"}, {"type": "Animator", "controller": "walker"}]}]}])";

// Environment variables belong to the whole process, so each test sets HEXGUN_ASSETS before it
// starts a scene and puts the old value back afterwards. A case that writes no manifest runs
// against an empty asset folder.
class AssetFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied into a string, since the pointer from getenv may go stale once
        // setenv runs. An unset variable leaves saved_ without a value, which TearDown tells apart
        // from one set to the empty string.
        if (const char* old = std::getenv("HEXGUN_ASSETS")) saved_ = old;
        setenv("HEXGUN_ASSETS", assets.path().c_str(), 1);
    }
    void TearDown() override {
        if (saved_)
            setenv("HEXGUN_ASSETS", saved_->c_str(), 1);
        else
            unsetenv("HEXGUN_ASSETS");
    }

    // Normalised and written with forward slashes, the spelling the tests look for inside error
    // messages.
    std::string manifestPath() const {
        return (assets.path() / "sprites" / "sprites.json").lexically_normal().generic_string();
    }
    void writeManifest(const std::string& text) const { assets.write("sprites/sprites.json", text); }
    // Puts one sheet under sheets.walker. A std::string argument picks the overload above instead,
    // so malformed text reaches the file unchanged.
    void writeManifest(const json& walker) const {
        writeManifest(json{{"sheets", {{"walker", walker}}}}.dump(2));
    }

    // `objects` is the text of the scene's object list; template paths are relative to `scenes`.
    std::unique_ptr<Scene> start(const std::string& objects) const {
        // The scene is parsed from memory; "walk.json" is only a name handed to the loader and no
        // such file is written. Errors from loading or starting pass through to the caller, which
        // the broken manifest test relies on.
        SceneLoader loader(gameTypes());
        return startScene(
            loader.loadSceneValue(json::parse("{\"objects\": " + objects + "}"), "walk.json", scenes.path()),
            1);
    }

    // Throws on a wrong path or a missing component, so a mistake in a case shows up as a message
    // and not as a null dereference.
    static Animator& animator(Scene& scene, const std::string& path) {
        GameObject* object = scene.findPath(path);
        if (!object || !object->GetComponent<Animator>()) throw std::logic_error("no Animator at " + path);
        return *object->GetComponent<Animator>();
    }

    TempDir assets;
    TempDir scenes;

private:
    std::optional<std::string> saved_;
};

struct RuleCase {
    const char* name;
    json controller;
    std::vector<const char*> flags;
    const char* state;
    int frame;
};

TEST_F(AssetFolder, TheManifestsRulesTurnFlagsIntoStates) {
    // The second pair of flag cases sets Run and then Jump both times and only swaps the rules:
    // Jump wins under {Jump, Run}, Run wins under {Run, Jump}. So the order of the rules counts,
    // not the order of the SetBool calls.
    const RuleCase cases[] = {
        {"no flag plays the default", rules({"Jump", "Run"}), {}, "Idle", 0},
        {"one flag", rules({"Jump", "Run"}), {"Run"}, "Run", 1},
        {"the first listed rule wins", rules({"Jump", "Run"}), {"Run", "Jump"}, "Jump", 3},
        {"listed the other way round", rules({"Run", "Jump"}), {"Run", "Jump"}, "Run", 1},
        {"a flag no rule names", rules({"Jump", "Run"}), {"Box"}, "Idle", 0},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The manifest has to be on disk before start, and each turn overwrites the one before.
        writeManifest(walkerSheet(c.controller));
        auto scene = start(kWalker);
        ASSERT_TRUE(scene->system<AnimationLibrary>());
        Animator& a = animator(*scene, "/Walker/Pic");
        for (const char* flag : c.flags)
            a.SetBool(flag, true);
        // No frame has run yet: SetBool by itself must already have changed the state.
        EXPECT_EQ(a.currentState(), c.state);
        EXPECT_EQ(a.currentFrame(), c.frame) << "the state's frames are the manifest's";
    }
}

// The library system exists even without a manifest and reports the art as missing. With no set to
// check against, Play accepts a name such as "Open", and frame -1 stands for no picture.
TEST_F(AssetFolder, WithoutAManifestASceneNamingNoControllerRunsWithoutClips) {
    auto scene =
        start(R"([{"name": "Box", "components": [{"type": "SpriteRenderer"}, {"type": "Animator"}]}])");
    ASSERT_TRUE(scene->system<AnimationLibrary>());
    EXPECT_TRUE(scene->system<AnimationLibrary>()->artMissing());
    Animator& a = animator(*scene, "/Box");
    a.Play("Open");
    scene->frame(0.1f);
    EXPECT_EQ(a.currentState(), "Open");
    EXPECT_EQ(a.currentFrame(), -1);
}

// An empty or missing asset folder is a machine without the built art, not a bad scene: the game
// runs on (saying so once, see tests/app/HeadlessSurroundingsTest.cpp) and its animators keep
// the flags the game sets, showing nothing.
TEST_F(AssetFolder, WithoutAManifestASceneNamingAControllerRunsWithoutArt) {
    // Placing the template under the name "Left" replaces its root name "Walker", so the Animator
    // is found at /Left/Legs/Pic.
    scenes.write("walker.json", R"({"name": "Walker", "children": [{"name": "Legs", "children": [
        {"name": "Pic", "components": [{"type": "Animator", "controller": "walker"}]}]}]})");
    struct Named {
        const char* name;
        std::string objects;
        const char* path;
    };
    const Named cases[] = {
        {"on a child", kWalker, "/Walker/Pic"},
        {"deep inside a placed template", R"([{"template": "walker.json", "name": "Left"}])",
         "/Left/Legs/Pic"},
    };
    for (const Named& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = start(c.objects);
        ASSERT_TRUE(scene->system<AnimationLibrary>());
        EXPECT_TRUE(scene->system<AnimationLibrary>()->artMissing());
        Animator& a = animator(*scene, c.path);
        a.SetBool("Run", true);
        scene->frame(0.1f);
        EXPECT_TRUE(a.GetBool("Run"));
        EXPECT_EQ(a.animationSet(), nullptr);
        EXPECT_EQ(a.currentFrame(), -1);
    }
}

TEST_F(AssetFolder, ABrokenManifestNamesItsFileAndThePlace) {
    struct Broken {
        const char* name;
        std::string text;
        const char* fault;
    };
    const Broken cases[] = {
        {"a default the sheet lacks",
         json{{"sheets", {{"walker", walkerSheet({{"default", "Fly"}, {"rules", json::array()}})}}}}.dump(),
         ": sheets.walker.controller.default: \"Fly\" is not one of the sheet's animation states"},
        {"malformed JSON", "{\"sheets\": {", ": malformed JSON"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        writeManifest(c.text);
        try {
            start(kWalker);
            // ADD_FAILURE records the failure without leaving the test, so the remaining cases
            // still run.
            ADD_FAILURE() << "no error";
        } catch (const SceneError& e) {
            EXPECT_THAT(e.what(), HasSubstr(manifestPath()));
            EXPECT_THAT(e.what(), HasSubstr(c.fault));
        }
    }
}

TEST_F(AssetFolder, HexgunAssetsNamesTheFolderUnlessEmpty) {
    EXPECT_EQ(assetDirectory(), assets.path());
    EXPECT_EQ(spriteManifest(spriteDirectory(assetDirectory())), assets.path() / "sprites" / "sprites.json");
    EXPECT_EQ(soundDirectory(assetDirectory()), assets.path() / "sounds");
    // The folder used without the variable is noted first and must differ from the test's own;
    // otherwise the comparison for the empty setting would prove nothing. TearDown undoes both
    // changes.
    unsetenv("HEXGUN_ASSETS");
    const std::filesystem::path built = assetDirectory();
    EXPECT_NE(built, assets.path());
    setenv("HEXGUN_ASSETS", "", 1);
    EXPECT_EQ(assetDirectory(), built) << "an empty setting is no setting";
}

} // namespace
} // namespace hex::test
