// `hexgun scenario` and `hexgun headless`: set and dump round trips, and errors that stop the
// program with a message and a non-zero exit.
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "platform/serial/SceneError.h"
#include "tests/support/Probe.h"
#include "tests/support/Program.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;
using json = nlohmann::ordered_json;

// Runs the built program, so these tests see its exit code and output as a user would.
ProgramRun hexgun(const std::string& args) {
    return runHexgun(args);
}

// The program's output as one JSON value per line. Keys keep their printed order, which the
// comparisons by dump() rely on.
std::vector<json> lines(const std::string& text) {
    return jsonLines(text);
}

// The program knows only the game's component types; this scene uses none.
constexpr const char* kPlainScene = R"({"settings": {"tags": ["Enemy"]}, "objects": [
    {"name": "Player", "position": [0, 3, 0],
     "children": [{"name": "GunPivot", "children": [{"name": "GunPoint", "position": [0, 1], "rotation": 90}]}]},
    {"name": "E1", "tag": "Enemy"}, {"name": "E2", "tag": "Enemy", "active": false}]})";

// The plain scene with a Probe added to the player. It is for runs inside the test process, which
// can pass Probe::registry(); the program itself would refuse the type.
constexpr const char* kScene = R"({"settings": {"tags": ["Enemy"]}, "objects": [
    {"name": "Player", "position": [0, 3, 0], "components": [{"type": "Probe", "speed": 1.5}],
     "children": [{"name": "GunPivot", "children": [{"name": "GunPoint", "position": [0, 1], "rotation": 90}]}]},
    {"name": "E1", "tag": "Enemy"}, {"name": "E2", "tag": "Enemy", "active": false}]})";

// Steps with "after" 0 act before the first frame. Sets print nothing, while each dump and count
// prints one line, so the eight steps give five lines.
TEST(Scenario, SetAndDumpRoundTripThroughTheProgram) {
    TempDir dir;
    dir.write("scene.json", kPlainScene);
    const auto scenario =
        dir.write("s.json", R"({"scene": "scene.json", "frameTime": 0.02, "frames": 10, "steps": [
        {"after": 0, "set": {"object": "/Player", "field": "position", "value": [4, 5, 0]}},
        {"after": 0, "set": {"object": "/Player/GunPivot", "field": "rotation", "value": [0, 0, -90]}},
        {"after": 2, "dump": {"object": "/Player", "fields": ["position", "active", "name", "tag"]}},
        {"after": 2, "dump": {"object": "/Player/GunPivot/GunPoint", "fields": ["position", "right", "up", "rotation"]}},
        {"after": 3, "set": {"object": "/E1", "field": "active", "value": false}},
        {"after": 4, "count": {"tag": "Enemy", "active": false}},
        {"after": 4, "count": {"tag": "Enemy"}},
        {"after": 10, "dump": {"object": "/Gone", "fields": ["exists"]}}]})");
    const ProgramRun r = hexgun("scenario " + scenario.string());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 5u) << r.out;
    // Compared as text, which also fixes the order of the keys and the way numbers are printed.
    // Two frames of 0.02 make the time 0.04.
    EXPECT_EQ(
        out[0].dump(),
        R"({"after":2,"time":0.04,"object":"/Player","values":{"position":[4,5,0],"active":true,"name":"Player","tag":"Untagged"}})");
    // The player stands at (4, 5). Turning the pivot by -90 degrees swings its up axis from (0, 1)
    // to (1, 0), so the point one unit up the pivot ends at (5, 5).
    EXPECT_EQ(out[1]["values"]["position"], json::parse("[5,5,0]"))
        << "the fire point sits one unit along the pivot's up axis";
    // The point's own 90 degrees cancel the pivot's -90, which leaves its right axis along the
    // world's x.
    EXPECT_EQ(out[1]["values"]["right"], json::parse("[1,0,0]"))
        << "a quarter turn on the point makes its right axis the aim";
    // E2 starts inactive and E1 is switched off after frame 3, so two inactive enemies are counted
    // after frame 4.
    EXPECT_EQ(out[2]["value"], 2);
    // Without "active" in the step, inactive objects count as well: both enemies are off by now
    // and the answer is still 2.
    EXPECT_EQ(out[3]["value"], 2);
    // Asking whether an object exists is allowed for a path that leads nowhere; asking such a path
    // for its position is an error, as the UnknownObject case shows.
    EXPECT_EQ(out[4]["values"]["exists"], false);
}

// Sets two fields, calls two operations, the second without arguments, and reads the result back.
// The steps that share a frame run in the order written.
TEST(Scenario, ComponentFieldsSetCallAndDump) {
    TempDir dir;
    dir.write("scene.json", kScene);
    const auto scenario = dir.write("s.json", R"({"scene": "scene.json", "frames": 2, "steps": [
        {"after": 0, "set": {"object": "/Player", "component": "Probe", "field": "speed", "value": 0.1}},
        {"after": 0, "set": {"object": "/Player", "component": "Probe", "field": "target", "value": "GunPivot/GunPoint"}},
        {"after": 1, "call": {"object": "/Player", "component": "Probe", "op": "Add", "args": [5]}},
        {"after": 1, "call": {"object": "/Player", "component": "Probe", "op": "Tick"}},
        {"after": 2, "dump": {"object": "/Player", "component": "Probe", "fields": ["speed", "count", "target", "other", "numbers"]}}]})");
    std::ostringstream out;
    runScenario(scenario, out, Probe::registry());
    // A reference is set by a path relative to its object and comes back as the full path from the
    // root, and one that was not set prints as null. The speed must print as the 0.1 that was set,
    // without the extra digits a float shows once widened to a double.
    EXPECT_EQ(lines(out.str()).at(0)["values"].dump(),
              R"({"speed":0.1,"count":6,"target":"/Player/GunPivot/GunPoint","other":null,"numbers":[]})");
}

// Passes when the run ends without an exception. A name the input does not know would throw, as
// the UnknownKey and UnknownStick cases show.
TEST(Scenario, KeysAndSticksReachTheInput) {
    TempDir dir;
    dir.write("scene.json", kScene);
    const auto scenario = dir.write("s.json", R"({"scene": "scene.json", "steps": [
        {"after": 0, "key": "Space", "action": "down"},
        {"after": 1, "stick": "right", "value": [1, 0]},
        {"after": 2, "key": "Space", "action": "up"}]})");
    std::ostringstream out;
    EXPECT_NO_THROW(runScenario(scenario, out, Probe::registry()));
}

// A scenario that must stop the program, and the part of the message that tells why.
struct BadScenario {
    const char* name;
    std::string scenario;
    std::string fragment;
};

class ScenarioErrors : public ::testing::TestWithParam<BadScenario> {};

// Goes through the program and not the reader, so that the exit code is covered too. The output
// must name the scenario file even when the trouble lies in another file, as with a scene that
// cannot be opened.
TEST_P(ScenarioErrors, StopWithAMessageAndANonZeroExit) {
    const BadScenario& c = GetParam();
    TempDir dir;
    dir.write("scene.json", kPlainScene);
    const auto file = dir.write("s.json", c.scenario);
    const ProgramRun r = hexgun("scenario " + file.string());
    EXPECT_NE(r.exitCode, 0);
    EXPECT_THAT(r.out, HasSubstr("s.json"));
    EXPECT_THAT(r.out, HasSubstr(c.fragment));
}

// Most of these are well-formed JSON that names something the scene or the input does not have.
// StepPastTheEnd has to give "frames" itself: left out, the length would stretch to the step after
// frame 9 and nothing would be wrong.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScenarioErrors,
    ::testing::Values(
        BadScenario{
            "UnknownObject",
            R"({"scene": "scene.json", "steps": [{"after": 0, "dump": {"object": "/Nope", "fields": ["position"]}}]})",
            "unknown object \"/Nope\""},
        BadScenario{
            "UnknownComponent",
            R"({"scene": "scene.json", "steps": [{"after": 0, "dump": {"object": "/Player", "component": "Gun", "fields": ["x"]}}]})",
            "has no component \"Gun\""},
        BadScenario{
            "UnknownObjectField",
            R"({"scene": "scene.json", "steps": [{"after": 0, "dump": {"object": "/Player", "fields": ["colour"]}}]})",
            "unknown object field \"colour\""},
        BadScenario{"UnknownKey",
                    R"({"scene": "scene.json", "steps": [{"after": 0, "key": "Q", "action": "down"}]})",
                    "unknown key \"Q\""},
        BadScenario{"UnknownStick",
                    R"({"scene": "scene.json", "steps": [{"after": 0, "stick": "middle", "value": [0, 0]}]})",
                    "unknown stick"},
        BadScenario{
            "StepPastTheEnd",
            R"({"scene": "scene.json", "frames": 3, "steps": [{"after": 9, "count": {"tag": "Enemy"}}]})",
            "past the scenario's 3 frames"},
        BadScenario{
            "BadSetValue",
            R"({"scene": "scene.json", "steps": [{"after": 0, "set": {"object": "/Player", "field": "position", "value": "up"}}]})",
            "/Player.position"},
        BadScenario{"MissingScene", R"({"scene": "nope.json"})", "cannot open file"},
        // Longer than a file name may be: the system refuses even to look.
        BadScenario{"SceneNameTooLong", "{\"scene\": \"" + std::string(300, 'x') + ".json\"}",
                    "cannot open file"},
        BadScenario{"MalformedScenario", "{\"scene\": ", "malformed JSON"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Covers bad values, an unknown flag, a missing argument and scenes that cannot be loaded, in one
// loop over argument and message pairs.
TEST(CommandLine, BadArgumentsAndBadScenesExitNonZero) {
    TempDir dir;
    const auto bad =
        dir.write("bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    for (const auto& [args, fragment] : std::vector<std::pair<std::string, std::string>>{
             {"headless --seconds -1", "--seconds expects a number above 0"},
             {"headless --bot clever", "--bot expects idle, random or play"},
             {"headless --frobnicate", "unknown argument \"--frobnicate\""},
             {"scenario", "scenario expects exactly one FILE.json"},
             {"headless --scene " + bad.string(), "unknown component \"Nope\""},
             {"headless --scene " + (dir.path() / "missing.json").string(), "cannot open file"}}) {
        // Adds the arguments to a failure's message, since the lines below are the same for each
        // pass of the loop.
        SCOPED_TRACE(args);
        const ProgramRun r = hexgun(args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_THAT(r.out, HasSubstr(fragment));
    }
}

// The message has to lead to the place: file, component and field, and for some cases the object
// too. Each component is put on an object named Crate, which has no children, so "Lid/Handle"
// cannot be resolved.
TEST(CommandLine, BadFieldsOfBuiltInComponentsExitNonZeroNamingTheirPlace) {
    TempDir dir;
    const std::string settings = R"("settings": {"tags": ["Enemy"]})";
    for (const auto& [component, fragments] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {R"({"type": "BoxCollider2D", "sise": [1, 1]})",
              {"/Crate", "BoxCollider2D.sise", "unknown field"}},
             {R"({"type": "BoxCollider2D", "size": "big"})",
              {"/Crate", "BoxCollider2D.size", "expected a list of 2"}},
             {R"({"type": "Rigidbody2D", "bodyType": "floaty"})", {"Rigidbody2D.bodyType", "floaty"}},
             {R"({"type": "Camera", "follow": "Lid/Handle"})",
              {"/Crate", "Camera.follow", "unresolved reference \"Lid/Handle\""}}}) {
        SCOPED_TRACE(component);
        // Each pass writes bad.json anew, so the program sees one faulty component at a time.
        const auto scene =
            dir.write("bad.json", "{" + settings + R"(, "objects": [{"name": "Crate", "components": [)" +
                                      component + "]}]}");
        const ProgramRun r = hexgun("headless --seconds 0.1 --scene " + scene.string());
        EXPECT_NE(r.exitCode, 0);
        EXPECT_THAT(r.out, HasSubstr("bad.json"));
        for (const std::string& fragment : fragments)
            EXPECT_THAT(r.out, HasSubstr(fragment));
    }
}

// The scene's JSON is well formed and "sss" is a string as expected. What is wrong is that nothing
// in the scene answers to the name, which the component itself has to report with the same detail
// as a loading error.
TEST(CommandLine, ABehaviourThatFindsItsSceneUnusableStopsTheRunNamingFileObjectAndField) {
    TempDir dir;
    const auto scene = dir.write("effect.json", R"({"objects": [{"name": "Spark", "components": [
        {"type": "CloseSelf", "t": 0.5, "sss": "NoSuchPool"}]}]})");
    const ProgramRun r = hexgun("headless --seconds 0.1 --scene " + scene.string());
    EXPECT_NE(r.exitCode, 0);
    for (const char* fragment : {"effect.json", "/Spark", "CloseSelf.sss", "NoSuchPool"})
        EXPECT_THAT(r.out, HasSubstr(fragment));
}

TEST(CommandLine, ASeedReplaysARunExactly) {
    // The same seed and bot give the same run, frame for frame; another seed another run.
    const std::string sandbox = std::string(HEXGUN_SOURCE_DIR) + "/scene/sandbox.json";
    // One run of 8 seconds at 0.02, 400 frames, returned as its summary's text. The two timings
    // and the allocation count are taken out first, as they depend on the machine and not on the
    // game.
    auto run = [&](int seed) {
        ProgramRun r = hexgun("headless --seconds 8 --frame-time 0.02 --bot random --seed " +
                              std::to_string(seed) + " --scene " + sandbox);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        // at() throws if the program printed nothing, where [] on an empty list would be
        // undefined.
        json summary = lines(r.out).at(0);
        summary.erase("frameMicrosMedian");
        summary.erase("frameMicrosP99");
        summary.erase("allocationsPerFrame");
        return summary.dump();
    };
    // The first result is kept and compared with a second run of the same seed, each in a process
    // of its own, so no state can carry over between them.
    const std::string first = run(11);
    EXPECT_EQ(first, run(11));
    EXPECT_NE(first, run(12));
}

// 2 seconds at 0.02 are 100 frames, and at this frame time there is one physics step to a frame.
TEST(CommandLine, HeadlessPrintsOneJsonSummary) {
    TempDir dir;
    const auto scene = dir.write("scene.json", kPlainScene);
    const ProgramRun r =
        hexgun("headless --seconds 2 --frame-time 0.02 --seed 3 --bot random --scene " + scene.string());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto out = lines(r.out);
    // The summary stands alone here: with neither --record, --replay nor --hash-every given, no
    // hash lines are printed.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]["frames"], 100);
    EXPECT_EQ(out[0]["physicsSteps"], 100);
    EXPECT_EQ(out[0]["seed"], 3);
}

} // namespace
} // namespace hex::test
