// Buttons call the operation their onClick names, the way scenarios press them, and bindings
// that cannot work are scene errors.
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/ScenarioRunner.h"
#include "platform/serial/SceneError.h"
#include "platform/serial/SceneLoader.h"
#include "platform/serial/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTypes.h"
#include "tests/support/Probe.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

// Loads small scenes holding one button and checks what a press on it does. sceneWithButton
// splices a binding into a fixed scene, and runSteps wraps that scene and some steps into a
// scenario file, runs it and returns the printed text, where the tests look for the probe's count.
// The remaining tests hand the same scene text to SceneLoader themselves, to destroy the binding's
// target or to catch the SceneError a bad binding raises. They share one registry, built on first
// use.
const TypeRegistry& uiAndProbe() {
    static const TypeRegistry r = [] {
        TypeRegistry t;
        registerUiTypes(t);
        t.add(Probe::type());
        return t;
    }();
    return r;
}

// `onClick` goes in as raw JSON, so the caller brings the braces or quotes: the NotARecord case
// passes its string with the quotes included.
std::string sceneWithButton(const std::string& onClick) {
    return R"({"objects": [
        {"name": "Box", "components": [{"type": "Probe", "label": "box"}]},
        {"name": "UI", "components": [{"type": "Canvas"}], "children": [
            {"name": "Buy", "components": [{"type": "Image"}, {"type": "Button", "onClick": )" +
           onClick + R"(}]}]}]})";
}

// `steps` is a comma-separated run of JSON objects without the enclosing brackets. The TempDir has
// to live until runScenario returns, since the scenario is read from a file inside it.
std::string runSteps(const std::string& onClick, const std::string& steps) {
    TempDir dir;
    const auto file = dir.write("s.json", R"({"sceneInline": )" + sceneWithButton(onClick) +
                                              R"(, "steps": [)" + steps + "]}");
    std::ostringstream out;
    runScenario(file, out, uiAndProbe());
    return out.str();
}

constexpr const char* kTick = R"({"object": "/Box", "call": "Tick"})";

// The second press and the dump share the time 2, so the count of 2 also depends on steps of equal
// time running in the order listed.
TEST(Button, APressCallsTheBoundOperationOnce) {
    const std::string out = runSteps(kTick, R"(
        {"after": 1, "press": "/UI/Buy"},
        {"after": 2, "press": "/UI/Buy"},
        {"after": 2, "dump": {"object": "/Box", "component": "Probe", "fields": ["count"]}})");
    EXPECT_THAT(out, HasSubstr(R"("values":{"count":2})"));
}

// Interaction buttons are hidden to switch them off: a press then must reach nothing.
TEST(Button, HiddenOrNonInteractableButtonsIgnorePresses) {
    // Each press meets exactly one obstacle: first the button's own object is inactive, then only
    // `interactable` is false, then only the parent /UI is inactive. The steps between undo the
    // previous obstacle, so a press that got through would be counted and the final 0 would fail.
    const std::string out = runSteps(kTick, R"(
        {"after": 1, "set": {"object": "/UI/Buy", "field": "active", "value": false}},
        {"after": 1, "press": "/UI/Buy"},
        {"after": 2, "set": {"object": "/UI/Buy", "field": "active", "value": true}},
        {"after": 2, "set": {"object": "/UI/Buy", "component": "Button", "field": "interactable", "value": false}},
        {"after": 2, "press": "/UI/Buy"},
        {"after": 3, "set": {"object": "/UI", "field": "active", "value": false}},
        {"after": 3, "set": {"object": "/UI/Buy", "component": "Button", "field": "interactable", "value": true}},
        {"after": 3, "press": "/UI/Buy"},
        {"after": 3, "dump": {"object": "/Box", "component": "Probe", "fields": ["count"]}})");
    EXPECT_THAT(out, HasSubstr(R"("values":{"count":0})"));
}

TEST(Button, TheBindingDumpsAsTheSceneWroteIt) {
    const std::string out = runSteps(
        kTick,
        R"({"after": 0, "dump": {"object": "/UI/Buy", "component": "Button", "fields": ["onClick"]}})");
    // The comparison is on text, so key order matters: the dump puts "call" first although kTick
    // writes "object" first.
    EXPECT_THAT(out, HasSubstr(R"("onClick":{"call":"Tick","object":"/Box"})"));
}

TEST(Button, AButtonWhoseTargetWasDestroyedDoesNothing) {
    TempDir dir;
    SceneLoader loader(uiAndProbe());
    auto file = loader.loadSceneValue(nlohmann::json::parse(sceneWithButton(kTick)), "test.json", dir.path());
    Scene scene(file->settings);
    SceneLoader::instantiate(scene, file);
    scene.destroy(*scene.findPath("/Box"));
    // A frame runs between the destroy and the press, so the press also comes after any removal
    // left to the frame.
    scene.frame(0.02f);
    EXPECT_NO_THROW(scene.findPath("/UI/Buy")->GetComponent<Button>()->Press());
}

// `name` becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. Each entry of `fragments` must occur in the error text.
struct BadBinding {
    const char* name;
    std::string onClick;
    std::vector<std::string> fragments;
};

class BadBindings : public ::testing::TestWithParam<BadBinding> {};

TEST_P(BadBindings, AreSceneErrorsNamingTheButtonAndTheProblem) {
    const BadBinding& c = GetParam();
    SceneLoader loader(uiAndProbe());
    // Loading and instantiating both stand inside the try, because a binding may be refused at
    // either stage. FAIL() returns from the test without throwing a SceneError, so the handler
    // below sees only real scene errors.
    try {
        auto file =
            loader.loadSceneValue(nlohmann::json::parse(sceneWithButton(c.onClick)), "test.json", ".");
        Scene scene(file->settings);
        SceneLoader::instantiate(scene, file);
        FAIL() << "no error";
    } catch (const SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr("/UI/Buy"));
        EXPECT_THAT(e.what(), HasSubstr("Button.onClick"));
        for (const std::string& f : c.fragments)
            EXPECT_THAT(e.what(), HasSubstr(f));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadBindings,
    ::testing::Values(BadBinding{"NobodyPublishesTheOperation",
                                 R"({"object": "/Box", "call": "Jiaohu"})",
                                 {"no component of \"/Box\" publishes an operation \"Jiaohu\""}},
                      BadBinding{"TheOperationWantsArguments",
                                 R"({"object": "/Box", "call": "Add"})",
                                 {"Probe.Add takes 1 argument"}},
                      BadBinding{"UnresolvedObject",
                                 R"({"object": "/Crate", "call": "Tick"})",
                                 {"unresolved reference \"/Crate\""}},
                      BadBinding{"NoCall", R"({"object": "/Box"})", {"needs both \"object\" and \"call\""}},
                      BadBinding{"UnknownKey",
                                 R"({"object": "/Box", "call": "Tick", "args": [1]})",
                                 {"unknown key \"args\""}},
                      BadBinding{"NotARecord",
                                 R"("/Box.Tick")",
                                 {"expected {\"object\": path, \"call\": operation}, got a string"}}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace hex::test
