// Templates made into objects and templates named by fields: a template made from itself (directly
// or through others) is refused with the chain of files, while a field naming the template it sits
// in (a pool of its own copies) still loads; a template file that cannot be read is an error that
// names the object and field asking for it as well as the file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/serial/SceneError.h"
#include "platform/serial/SceneLoader.h"
#include "tests/support/Probe.h"
#include "tests/support/SceneErrorOf.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

// One load that must be refused. `files` pairs a file name with its text, and `fragments` are
// pieces the message must contain, in no set order. `name` becomes the case's test name, so it
// cannot hold spaces.
struct TemplateFiles {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; // written beside scene.json
    std::vector<std::string> fragments;
};

// The folder is gone once this returns; the message is a string of its own, so the paths it names
// can still be compared.
std::string loadError(const TemplateFiles& c) {
    TempDir dir;
    for (const auto& [name, text] : c.files)
        dir.write(name, text);
    // Stops at loading and builds no scene, so a fault has to be found by the loader itself. When
    // the load succeeds, `sceneErrorOf` fails the test and gives an empty message.
    return sceneErrorOf([&] { SceneLoader(Probe::registry()).loadScene(dir.path() / "scene.json"); });
}

class TemplateFaults : public ::testing::TestWithParam<TemplateFiles> {};

TEST_P(TemplateFaults, AreRefusedNamingWhereTheyAre) {
    const std::string message = loadError(GetParam());
    for (const std::string& fragment : GetParam().fragments)
        EXPECT_THAT(message, HasSubstr(fragment));
}

// A cycle is reported in the file whose link closes it: with a.json -> b.json -> a.json the place
// is b.json's object B. The case through a field differs from the allowed field further down
// because b.json holds a copy of a.json, so reading the field's template comes back to making
// a.json. For a missing or malformed template the message names both the object or field that
// asked and the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateFaults,
    ::testing::Values(
        TemplateFiles{"TemplateMadeFromItself",
                      {{"scene.json", R"({"objects": [{"template": "a.json"}]})"},
                       {"a.json", R"({"name": "A", "children": [{"template": "a.json"}]})"}},
                      {"a.json: /A: template", "is made from itself", "a.json -> ", "a.json\""}},
        TemplateFiles{"CycleThroughTwoTemplates",
                      {{"scene.json", R"({"objects": [{"template": "a.json"}]})"},
                       {"a.json", R"({"name": "A", "children": [{"template": "b.json"}]})"},
                       {"b.json", R"({"name": "B", "children": [{"template": "a.json"}]})"}},
                      {"b.json: /B: template", "a.json -> ", "b.json -> ", "is made from itself"}},
        TemplateFiles{"CycleThroughAFieldAndACopy",
                      {{"scene.json", R"({"objects": [{"template": "a.json"}]})"},
                       {"a.json", R"({"name": "A", "components": [{"type": "Probe", "prefab": "b.json"}]})"},
                       {"b.json", R"({"name": "B", "children": [{"template": "a.json"}]})"}},
                      {"b.json: /B: template", "is made from itself"}},
        TemplateFiles{
            "MissingTemplateOfAnObject",
            {{"scene.json", R"({"objects": [{"name": "Holder", "children": [{"template": "nope.json"}]}]})"}},
            {"scene.json: /Holder: template: ", "nope.json: cannot open file"}},
        TemplateFiles{
            "MissingTemplateOfAField",
            {{"scene.json",
              R"({"objects": [{"name": "Spawner", "components": [{"type": "Probe", "prefab": "nope.json"}]}]})"}},
            {"scene.json: /Spawner: components[0]: Probe.prefab: ", "nope.json: cannot open file"}},
        TemplateFiles{
            "MalformedTemplateOfAField",
            {{"scene.json",
              R"({"objects": [{"name": "Spawner", "components": [{"type": "Probe", "prefab": "bad.json"}]}]})"},
             {"bad.json", R"({"name": )"}},
            {"scene.json: /Spawner: components[0]: Probe.prefab: ", "bad.json:1:", "malformed JSON"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(TemplateUse, AFieldMayNameTheTemplateItSitsIn) {
    TempDir dir;
    dir.write("scene.json",
              R"({"objects": [{"template": "spark.json"}, {"template": "spark.json", "name": "Second"}]})");
    // The field leads back to its own file, so a loader that made a copy for each field it read
    // would not come to an end here.
    dir.write("spark.json",
              R"({"name": "Spark", "components": [{"type": "Probe", "prefab": "spark.json"}]})");
    const auto file = SceneLoader(Probe::registry()).loadScene(dir.path() / "scene.json");
    ASSERT_EQ(file->objects.size(), 2u);
    EXPECT_EQ(file->objects[1].name, "Second");
    Scene scene(file->settings);
    SceneLoader::instantiate(scene, file);
    const Probe* probe = scene.findPath("/Spark")->GetComponent<Probe>();
    // ASSERT, since the next line follows both pointers.
    ASSERT_TRUE(probe && probe->prefab);
    // The copy's field equals the original's, so a spawned Spark can spawn further ones from the
    // same template.
    EXPECT_EQ(scene.instantiate(*probe->prefab).GetComponent<Probe>()->prefab, probe->prefab);
}

// The loader has to tell a template still being made from one already finished: leaf.json is asked
// for twice under pair.json, but neither use sits inside the other.
TEST(TemplateUse, ATemplateCopiedTwiceSideBySideIsNoCycle) {
    TempDir dir;
    dir.write("scene.json", R"({"objects": [{"template": "pair.json"}]})");
    dir.write(
        "pair.json",
        R"({"name": "Pair", "children": [{"template": "leaf.json"}, {"template": "leaf.json", "name": "Other"}]})");
    dir.write("leaf.json", R"({"name": "Leaf"})");
    const auto file = SceneLoader(Probe::registry()).loadScene(dir.path() / "scene.json");
    ASSERT_EQ(file->objects.at(0).children.size(), 2u);
    // A `name` beside `template` replaces the one in the template file, here Leaf.
    EXPECT_EQ(file->objects[0].children[1].name, "Other");
}

} // namespace
} // namespace hex::test
