// Where enemies live, checked at load: an enemy goes back at death to the pool its kind names
// (enemies/EnemyKindPools.h); only an enemy of no kind follows its own `pool`. So a pool whose
// template is an enemy of another kind's pool, or an enemy of no kind without a pool, stops the
// load with the file, the object and the field. Values come from templates, scene overrides or constructors.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/GameScene.h"
#include "tests/support/SceneErrorOf.h"

namespace hex::test {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

json enemyTemplate(const char* name, const json& fields) {
    json enemy = {{"type", "Enemy"}, {"baseHealth", 10}};
    enemy.merge_patch(fields);
    return {{"name", name}, {"components", {enemy}}};
}

json pool(const char* name, const char* file) {
    return {{"name", name}, {"components", {{{"type", "ObjPoolNew"}, {"objectToPool", file}}}}};
}

struct RuleCase {
    const char* name;
    json objects;
    std::vector<std::string> says; // empty: the scene loads
};

class EnemyRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(EnemyRules, RefuseAnEnemyThatWouldGoBackToAnotherPool) {
    const RuleCase& c = GetParam();
    GameScene game;
    game.dir.write("enemy03.json", enemyTemplate("Enemy03", {{"kind", 2}}).dump());
    game.dir.write("enemy06.json", enemyTemplate("Enemy06", {{"kind", 5}}).dump());
    game.dir.write("kindless.json", enemyTemplate("Kindless", json::object()).dump());
    game.dir.write("wild.json", enemyTemplate("Wild", {{"kind", 12}}).dump());
    game.dir.write("homed.json", enemyTemplate("Homed", {{"kind", 2}, {"pool", ".."}}).dump());
    game.dir.write("pool.json", pool("Enemy01Pool", "enemy03.json").dump());
    const json scene = {{"objects", c.objects}};
    if (c.says.empty()) {
        EXPECT_NO_THROW(game.load(scene));
        return;
    }
    const std::string what = sceneErrorOf([&] { game.load(scene); });
    for (const std::string& part : c.says)
        EXPECT_THAT(what, HasSubstr(part));
}

const std::string kPoolField = "ObjPoolNew.objectToPool: ";

INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyRules,
    ::testing::Values(
        RuleCase{"AKindsOwnPool", {pool("Enemy03Pool", "enemy03.json")}, {}},
        RuleCase{"AnotherKindsPool",
                 {pool("Enemy01Pool", "enemy03.json")},
                 {"game.json: /Enemy01Pool: " + kPoolField, "enemy03.json is an Enemy of kind 2",
                  "the pool named \"Enemy03Pool\""}},
        RuleCase{"KindFiveHasAPoolOfItsOwn",
                 {pool("Enemy01Pool", "enemy06.json")},
                 {"/Enemy01Pool: " + kPoolField, "\"Enemy06Pool\""}},
        RuleCase{"AKindLeftOutIsTheConstructorsKindZero",
                 {pool("Enemy02Pool", "kindless.json")},
                 {"/Enemy02Pool: " + kPoolField, "kind 0", "\"Enemy01Pool\""}},
        // Its kind's pool is found by name at its set-up, whatever its template's `pool` says.
        RuleCase{"AnEnemyOfAKindGoesHomeByKindWhateverItsPool",
                 {pool("Enemy01Pool", "homed.json")},
                 {"/Enemy01Pool: " + kPoolField, "\"Enemy03Pool\""}},
        RuleCase{"APoolObjectRenamedInTheScene",
                 {{{"template", "pool.json"}, {"name", "Enemy05Pool"}}},
                 {"game.json: /Enemy05Pool: " + kPoolField, "\"Enemy03Pool\""}},
        RuleCase{"APoolsTemplateOverriddenInTheScene",
                 {{{"template", "pool.json"},
                   {"name", "Enemy03Pool"},
                   {"set", {{"ObjPoolNew", {{"objectToPool", "kindless.json"}}}}}}},
                 {"game.json: /Enemy03Pool: " + kPoolField, "kind 0"}},
        RuleCase{"APoolMadeFromATemplateAndNamedRight",
                 {{{"template", "pool.json"}, {"name", "Enemy03Pool"}}},
                 {}},
        RuleCase{"AnEnemyOfNoKindInTheScene",
                 {{{"name", "Stray"}, {"components", {{{"type", "Enemy"}, {"kind", 12}}}}}},
                 {"game.json: /Stray: Enemy.kind: 12 is not a kind 0 to 11"}},
        RuleCase{"AnEnemyOfNoKindWithAPool",
                 {{{"name", "Tame"}, {"components", {{{"type", "Enemy"}, {"kind", -1}, {"pool", "/Home"}}}}},
                  {{"name", "Home"}}},
                 {}},
        RuleCase{"AnEnemyOfNoKindInAPoolsTemplate",
                 {pool("Strays", "wild.json")},
                 {"wild.json: /Wild: Enemy.kind: 12 is not a kind 0 to 11"}},
        RuleCase{"AnEnemyOfNoKindGivenAPoolByTheScene",
                 {{{"template", "wild.json"}, {"name", "Placed"}, {"set", {{"Enemy", {{"pool", "/Home"}}}}}},
                  {{"name", "Home"}}},
                 {}}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace hex::test
