// Scene and template files: what loads, and the message every kind of bad file gets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include <sys/stat.h>

#include "platform/serial/JsonFile.h"
#include "platform/serial/SceneError.h"
#include "platform/serial/SceneLoader.h"
#include "platform/serial/TypeRegistry.h"
#include "tests/support/Probe.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

// The scene is built from the file's settings and objects. Members are destroyed in reverse order,
// so the scene goes before this hold on its file does.
struct Loaded {
    std::shared_ptr<const SceneFile> file;
    std::unique_ptr<Scene> scene;
};

// Reads the file, makes an empty scene from its settings, then puts the file's objects into it.
// The error tests call this too, so they accept a SceneError from any of the three steps. The
// loader is gone on return, while the scene goes on making copies and reloading.
Loaded load(const std::filesystem::path& path) {
    SceneLoader loader(Probe::registry());
    Loaded l;
    l.file = loader.loadScene(path);
    l.scene = std::make_unique<Scene>(l.file->settings);
    SceneLoader::instantiate(*l.scene, l.file);
    return l;
}

// A piece of an object without its braces, to be followed by a comma and the objects. The order of
// the layers matters: Floor stands second, so its index is 1.
constexpr const char* kSettings =
    R"("settings": {"physicsStep": 0.01, "layers": ["Default", "Floor"], "tags": ["Enemy"]})";

TEST(SceneLoader, SetsFieldsOfEveryKindAndResolvesReferences) {
    TempDir dir;
    // Used in two ways by the scene below: Player's prefab field names it for copies made later,
    // and Spark2 is built from it at once with its count overridden.
    dir.write("templates/spark.json",
              R"({"name": "Spark", "tag": "Enemy", "components": [{"type": "Probe", "count": 3}]})");
    // References come in three forms. "Gun/Point" starts from the object holding the component and
    // names a child listed after it, "/UI/Bar" starts from the top of the scene and finds an
    // inactive object, and "../.." climbs from Point through Gun to Player.
    const auto scene = dir.write("scene.json", std::string("{") + kSettings + R"(, "objects": [
      {"name": "UI", "children": [{"name": "Bar", "active": false, "components": [{"type": "Probe", "label": "bar"}]}]},
      {"name": "Player", "layer": "Floor", "position": [1, 2], "rotation": 90, "scale": [2, 2],
       "components": [{"type": "Probe", "label": "player", "count": 4, "speed": 2.5, "flag": true,
                       "offset": [1, 2, 3], "tint": [1, 0, 0, 0.5], "curve": {"keys": [[0, 0], [1, 2, 0, 0]]},
                       "target": "Gun/Point", "other": "/UI/Bar", "prefab": "templates/spark.json", "numbers": [1, 2]}],
       "children": [{"name": "Gun", "children": [{"name": "Point", "components": [{"type": "Probe", "target": "../.."}]}]}]},
      {"template": "templates/spark.json", "name": "Spark2", "position": [5, 0], "set": {"Probe": {"count": 9}}}
    ]})");
    Loaded l = load(scene);
    EXPECT_EQ(l.scene->settings().physicsStep, 0.01f);
    GameObject* player = l.scene->findPath("/Player");
    ASSERT_NE(player, nullptr);
    auto* p = player->GetComponent<Probe>();
    EXPECT_EQ(p->count, 4);
    EXPECT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(p->tint, (Color{1, 0, 0, 0.5f}));
    // The curve mixes a key of two numbers with one of four. It is read exactly at the last key,
    // time 1, where the value is that key's own 2 and owes nothing to the shape between the keys.
    EXPECT_FLOAT_EQ(p->curve.Evaluate(1.0f), 2.0f);
    // A reference resolves to what its field holds: target takes the object itself, other takes
    // the Probe on the object at that path.
    EXPECT_EQ(p->target.get(), l.scene->findPath("/Player/Gun/Point"));
    EXPECT_EQ(p->other.get(), l.scene->findPath("/UI/Bar")->GetComponent<Probe>());
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(player->layer(), 1);
    EXPECT_EQ(l.scene->findPath("/Player/Gun/Point")->GetComponent<Probe>()->target.get(), player);
    ASSERT_TRUE(p->prefab);

    GameObject* spark2 = l.scene->findPath("/Spark2");
    ASSERT_NE(spark2, nullptr);
    // The override replaces only the count. The tag is not given in the scene's entry, so it still
    // comes from the template, and the position of two numbers gets a z of 0.
    EXPECT_EQ(spark2->GetComponent<Probe>()->count, 9);
    EXPECT_EQ(spark2->tag(), "Enemy");
    EXPECT_EQ(spark2->transform().position(), glm::vec3(5, 0, 0));

    // The quaternion takes w first, so this is no rotation. Spark2 was built from the same
    // template with a count of 9, and the 3 here shows that its override stayed with it.
    GameObject& copy = l.scene->instantiate(*p->prefab, {3, 3, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy.GetComponent<Probe>()->count, 3) << "a copy gets the template's values, not an override's";
    EXPECT_EQ(copy.transform().position(), glm::vec3(3, 3, 0));
}

TEST(SceneLoader, ATemplateMayNameItselfWithoutLoadingForever) {
    TempDir dir;
    // The template's own field names the template, so a loader that opened each named file afresh
    // would never come to an end.
    dir.write("loop.json", R"({"name": "Loop", "components": [{"type": "Probe", "prefab": "loop.json"}]})");
    const auto scene = dir.write("scene.json", R"({"objects": [{"template": "loop.json"}]})");
    Loaded l = load(scene);
    auto* p = l.scene->findPath("/Loop")->GetComponent<Probe>();
    ASSERT_TRUE(p->prefab);
    GameObject& copy = l.scene->instantiate(*p->prefab);
    // The copy holds the very same template as the original, not another one loaded for it, so
    // copies of copies can go on without reading the file again.
    EXPECT_EQ(copy.GetComponent<Probe>()->prefab, p->prefab);
}

TEST(SceneLoader, ReloadRebuildsFromTheLoadedFile) {
    TempDir dir;
    const auto scene = dir.write(
        "scene.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 1}]}]})");
    Loaded l = load(scene);
    // A change made while running, which the reload must drop: the count goes from 1 to 50 and has
    // to come back as 1.
    l.scene->findPath("/A")->GetComponent<Probe>()->count = 50;
    l.scene->loadScene0();
    // The result is looked at after one frame, so it does not matter whether the reload happens at
    // the call or during the frame. A length of 0 keeps game time out of it.
    l.scene->frame(0.0f);
    // One object, not two: the old A must be gone and not left beside the rebuilt one.
    EXPECT_EQ(l.scene->objects().size(), 1u);
    EXPECT_EQ(l.scene->findPath("/A")->GetComponent<Probe>()->count, 1);
}

// The fragments are looked for one by one and in no set order, so a row can check the file, the
// object path and the problem without fixing the whole sentence.
struct BadFile {
    const char* name;
    std::string scene;                  // contents of scene.json ("" for a missing file)
    std::vector<std::string> fragments; // every one must appear in the message
};

class SceneLoaderErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(SceneLoaderErrors, NameTheFileTheObjectTheComponentAndTheField) {
    const BadFile& c = GetParam();
    TempDir dir;
    // A sound template, so the row that overrides a component it lacks fails on the override. The
    // broken one below has text for a count, and its error must name the template file instead of
    // the scene.
    dir.write("templates/thing.json", R"({"name": "Thing", "components": [{"type": "Probe"}]})");
    dir.write("templates/broken.json",
              R"({"name": "Broken", "components": [{"type": "Probe", "count": "x"}]})");
    // With no text nothing is written, and the path leads to a file that does not exist.
    const auto path = c.scene.empty() ? dir.path() / "scene.json" : dir.write("scene.json", c.scene);
    try {
        load(path);
        // FAIL records the failure and returns, so the catch below does not take it for the
        // expected error. An exception of another type is not caught here and fails the test as
        // well.
        FAIL() << "no error";
    } catch (const SceneError& e) {
        for (const std::string& fragment : c.fragments)
            EXPECT_THAT(e.what(), HasSubstr(fragment));
    }
}

// Wraps the objects in a scene that has the shared settings, which is what makes the tag Boss and
// the layer Water unknown: only Enemy, Default and Floor are declared. Rows about the settings
// write out their own scene.
std::string objects(const std::string& body) {
    return std::string("{") + kSettings + R"(, "objects": [)" + body + "]}";
}

// An object holding `levels` levels of children below it.
std::string nestedChildren(int levels) {
    std::string open, close;
    // Both ends grow together, so the brackets match. With levels at 2 this gives N holding N
    // holding Leaf, three objects deep.
    for (int i = 0; i < levels; ++i) {
        open += R"({"name": "N", "children": [)";
        close += "]}";
    }
    return open + R"({"name": "Leaf"})" + close;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoaderErrors,
    ::testing::Values(
        BadFile{"MissingFile", "", {"scene.json", "cannot open file"}},
        BadFile{"MalformedJson",
                "{\n  \"objects\": [\n    {\"name\": \"A\",,}\n  ]\n}",
                {"scene.json:3:", "malformed JSON"}},
        BadFile{"UnknownComponent",
                objects(R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]})"),
                {"scene.json", "/A/B", "unknown component \"Nope\""}},
        BadFile{"UnknownField",
                objects(R"({"name": "A", "components": [{"type": "Probe", "spede": 1}]})"),
                {"scene.json", "/A", "Probe.spede", "unknown field"}},
        BadFile{"WrongValueType",
                objects(R"({"name": "A", "components": [{"type": "Probe", "speed": "fast"}]})"),
                {"/A", "Probe.speed", "expected a number, got a string"}},
        BadFile{"FractionForInt",
                objects(R"({"name": "A", "components": [{"type": "Probe", "count": 1.5}]})"),
                {"Probe.count", "whole number"}},
        BadFile{"ShortVector",
                objects(R"({"name": "A", "components": [{"type": "Probe", "offset": [1]}]})"),
                {"Probe.offset", "list of 2 or 3 numbers"}},
        BadFile{"UnresolvedReference",
                objects(R"({"name": "A", "components": [{"type": "Probe", "target": "Gun/Point"}]})"),
                {"scene.json", "/A", "Probe.target", "unresolved reference \"Gun/Point\""}},
        BadFile{"ReferenceWithoutTheComponent",
                objects(R"({"name": "A", "components": [{"type": "Probe", "other": "/B"}]}, {"name": "B"})"),
                {"Probe.other", "has no Probe component"}},
        BadFile{"MissingTemplateFile",
                objects(R"({"name": "A", "components": [{"type": "Probe", "prefab": "nope.json"}]})"),
                {"nope.json", "cannot open file"}},
        BadFile{"BadFieldInsideTemplate",
                objects(R"({"template": "templates/broken.json"})"),
                {"templates/broken.json", "/Broken", "Probe.count"}},
        BadFile{"OverrideOfAComponentTheTemplateLacks",
                objects(R"({"template": "templates/thing.json", "set": {"Sequencer": {}}})"),
                {"/Thing", "no component \"Sequencer\""}},
        BadFile{"UnknownTag", objects(R"({"name": "A", "tag": "Boss"})"), {"/A", "unknown tag \"Boss\""}},
        BadFile{
            "UnknownLayer", objects(R"({"name": "A", "layer": "Water"})"), {"/A", "unknown layer \"Water\""}},
        BadFile{"UnknownObjectKey",
                objects(R"({"name": "A", "postion": [0, 0]})"),
                {"/A", "unknown object key \"postion\""}},
        BadFile{"ObjectWithoutName", objects(R"({"components": []})"), {"needs a \"name\""}},
        BadFile{"BadSetting",
                R"({"settings": {"physicsStep": -1}, "objects": []})",
                {"settings.physicsStep", "above 0"}},
        BadFile{"ChildrenNestedDeeperThanTheStackAllows",
                objects(nestedChildren(64)),
                {"scene.json", "/N/N/N", "nested deeper than 64 levels"}},
        BadFile{"JsonNestedDeeperThanTheStackAllows",
                std::string(300, '[') + std::string(300, ']'),
                {"scene.json:1:257:", "nested deeper than 256 levels"}},
        BadFile{"NumberBeyondDoubleRange",
                "{\n\"objects\": [{\"name\": \"A\", \"position\": [1e400, 0]}]}",
                {"scene.json:2:40:", "number overflow", "1e400"}},
        BadFile{"WholeNumberThatWrapsInAnInt",
                objects(R"({"name": "A", "components": [{"type": "Probe", "count": 4294967297}]})"),
                {"/A", "Probe.count", "4294967297 is above the largest allowed"}},
        BadFile{"NegativeWholeNumberBelowAnInt",
                objects(R"({"name": "A", "components": [{"type": "Probe", "numbers": [-2147483649]}]})"),
                {"/A", "Probe.numbers", "-2147483649 is outside"}},
        BadFile{"NumberBeyondFloatRangeBecomesInfinite",
                objects(R"({"name": "A", "components": [{"type": "Probe", "speed": 1e39}]})"),
                {"/A", "Probe.speed", "beyond the range of a float"}},
        BadFile{"OffsetBeyondTheWorld",
                objects(R"({"name": "A", "components": [{"type": "Probe", "offset": [1e9, 0]}]})"),
                {"/A", "Probe.offset", "within +-1000000"}},
        BadFile{"PositionBeyondTheWorld",
                objects(R"({"name": "A", "position": [0, 1.8e19]})"),
                {"scene.json", "/A: position", "within +-1000000"}},
        BadFile{"PhysicsStepSoLongTheWorldFreezes",
                R"({"settings": {"physicsStep": 1e39}, "objects": []})",
                {"settings.physicsStep", "0.001 to 3600.0 seconds"}},
        BadFile{"PhysicsStepShorterThanTheClockCounts",
                R"({"settings": {"physicsStep": 1e-30}, "objects": []})",
                {"settings.physicsStep", "0.001 to 3600.0 seconds"}},
        BadFile{"UnknownIgnoredLayer",
                R"({"settings": {"ignore": [["Default", "Sky"]]}, "objects": []})",
                {"unknown layer \"Sky\""}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Where a JSON file belongs, something that is not one: read as text, a pipe or a device never
// ends and a folder reads as nothing.
TEST(SceneLoader, RefusesAFolderAPipeOrADeviceInPlaceOfAFile) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "folder.json");
    const std::filesystem::path pipe = dir.path() / "pipe.json";
    // Nothing writes to this pipe, so opening it to read in the usual way would wait for a writer.
    // The refusal has to come from the kind of file, before it is opened.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<std::filesystem::path, const char*> cases[] = {
        {dir.path() / "folder.json", "is a folder, not a file"},
        {pipe, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
    };
    for (const auto& [path, fragment] : cases) {
        try {
            load(path);
            // ADD_FAILURE lets the loop go on to the remaining paths, where FAIL would leave the
            // test at the first one.
            ADD_FAILURE() << path << ": no error";
        } catch (const SceneError& e) {
            // The full path stands directly before the reason, so the message cannot blame another
            // file.
            EXPECT_THAT(e.what(), HasSubstr(path.string() + ": " + fragment));
        }
    }
}

TEST(SceneLoader, RefusesAFileLargerThanAnyLevel) {
    TempDir dir;
    const auto path = dir.write("huge.json", "");
    // Sets the length without writing the bytes, so the test needs no huge text in memory. One
    // byte over the limit is the smallest size that must be refused.
    std::filesystem::resize_file(path, kMaxJsonFileBytes + 1);
    try {
        load(path);
        FAIL() << "no error";
    } catch (const SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr("huge.json: is " + std::to_string(kMaxJsonFileBytes + 1) + " bytes"));
    }
}

} // namespace
} // namespace hex::test
