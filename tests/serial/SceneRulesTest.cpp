// Scene rules: checks registered per component type that the loader runs over everything a
// loaded scene can build (its objects and the objects of each template its fields name, each
// once), with the values the components will start with, failing with the file, the object
// path, the component and the field.
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/serial/SceneError.h"
#include "platform/serial/SceneLoader.h"
#include "platform/serial/SceneRules.h"
#include "platform/serial/TypeRegistry.h"
#include "tests/support/Probe.h"
#include "tests/support/SceneErrorOf.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

// One call of the rule, written down as plain values so that whole lists can be compared. The last
// member tells a value given in a file or an override from one the component's constructor left.
struct Seen {
    std::string file; // file name only: template files are named by their full path
    std::string path;
    int count;
    bool written;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
    *os << s.file << " " << s.path << " count " << s.count << (s.written ? " (written)" : " (constructor)");
}

// Writes the same four files into a fresh folder before each test. A test gives its own rule to
// load and looks either at what the rule was shown or at the error it raised.
struct Rules : ::testing::Test {
    TempDir dir;

    void SetUp() override {
        dir.write("spark.json", R"({"name": "Spark", "components": [{"type": "Probe", "count": 3}]})");
        // Two templates that name each other: each is walked once.
        dir.write("p.json", R"({"name": "P", "components": [{"type": "Probe", "count": 7}],
                                 "children": [{"name": "Inner", "components": [{"type": "Probe", "prefab": "q.json"}]}]})");
        dir.write("q.json",
                  R"({"name": "Q", "components": [{"type": "Probe", "count": 8, "prefab": "p.json"}]})");
        // Two spawners name p.json, which would show its objects twice if templates were walked
        // once per field. From there Inner leads to q.json, and q.json leads back. No field names
        // spark.json, so it is seen only through Made and Plain, the objects placed from it.
        dir.write("scene.json", R"({"objects": [
          {"name": "A", "components": [{"type": "Probe", "count": 4}],
           "children": [{"name": "Child", "components": [{"type": "Probe"}]}]},
          {"template": "spark.json", "name": "Made", "set": {"Probe": {"count": 9}}},
          {"template": "spark.json", "name": "Plain"},
          {"name": "Spawner", "components": [{"type": "Probe", "prefab": "p.json"}]},
          {"name": "Spawner2", "components": [{"type": "Probe", "prefab": "p.json"}]},
          {"name": "Bare"}]})");
    }

    // The registry is built anew on each call, so a rule lasts for one load and cannot reach the
    // next test. Only the file is loaded and no scene is made from it, so the rule works on the
    // values the file would give, not on live components.
    void load(SceneRule rule) {
        TypeRegistry registry;
        registry.add(Probe::type());
        registry.addRule(Probe::type(), std::move(rule));
        SceneLoader(registry).loadScene(dir.path() / "scene.json");
    }
};

TEST_F(Rules, SeeEveryBuildableComponentOnceWithTheValueItStartsWith) {
    std::vector<Seen> seen;
    std::vector<std::string> spawnerRoots;
    load([&](const SceneComponentView& probe) {
        seen.push_back({std::filesystem::path(probe.object().file).filename().string(), probe.object().path,
                        probe.value("count").get<int>(), probe.written("count")});
        // Asked of one spawner only, as both name the same template and would add P twice.
        if (probe.object().path == "/Spawner")
            for (const ObjectSpec* root : probe.templateRoots("prefab"))
                spawnerRoots.push_back(root->name);
    });
    // Made starts from the template's 3 and ends at the override's 9, while Plain keeps the 3;
    // both count as written. Child gives no count and shows the constructor's 0. The matcher wants
    // each entry exactly once, so a template walked twice fails as surely as one left out.
    EXPECT_THAT(seen, UnorderedElementsAre(
                          Seen{"scene.json", "/A", 4, true}, Seen{"scene.json", "/A/Child", 0, false},
                          Seen{"scene.json", "/Made", 9, true}, Seen{"scene.json", "/Plain", 3, true},
                          Seen{"scene.json", "/Spawner", 0, false}, Seen{"scene.json", "/Spawner2", 0, false},
                          Seen{"p.json", "/P", 7, true}, Seen{"p.json", "/P/Inner", 0, false},
                          Seen{"q.json", "/Q", 8, true}));
    EXPECT_THAT(spawnerRoots, UnorderedElementsAre("P"));
}

TEST_F(Rules, AReferenceLeftOutStartsAsNull) {
    std::vector<bool> nullPrefab;
    load([&](const SceneComponentView& probe) {
        if (probe.object().path == "/A") nullPrefab.push_back(probe.value("prefab").is_null());
    });
    // One entry, not just no false ones: an empty list would mean that the rule was never called
    // for A.
    EXPECT_THAT(nullPrefab, ::testing::ElementsAre(true));
}

struct FailCase {
    const char* name;
    int refused; // the count the rule refuses
    const char* where;
};

// Rules is already a gtest fixture, so the parameter comes from the bare interface. TestWithParam
// would bring in a second Test base.
class Refused : public Rules, public ::testing::WithParamInterface<FailCase> {};

TEST_P(Refused, NamesTheFileTheObjectTheComponentAndTheField) {
    const FailCase& c = GetParam();
    const std::string what = sceneErrorOf([&] {
        load([&](const SceneComponentView& probe) {
            // The count singles out the object, since 9 occurs only on Made and 8 only on Q.
            if (probe.value("count").get<int>() == c.refused) probe.fail("count", "too many");
        });
    });
    EXPECT_THAT(what, HasSubstr(c.where));
}

// The first row fails on a value set by an override and is blamed on the scene, not on the
// template. The second is two templates away, from a spawner through p.json to q.json. Templates
// are named by full path, which matching a part of the message allows for.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(FailCase{"InTheScene", 9, "scene.json: /Made: Probe.count: too many"},
                      FailCase{"InATemplateAFieldNames", 8, "q.json: /Q: Probe.count: too many"}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace hex::test
