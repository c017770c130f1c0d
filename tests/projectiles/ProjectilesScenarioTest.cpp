// The projectiles through the real program, with the shipped templates (scenarios/projectiles.json):
// a bomb thrown first kills a group of three walkers; then aimed fire kills an enemy on each kind
// of body — a frozen shooter, one with no body of its own (its collider sits on a static body)
// and a dynamic walker; then the witch runs into a dormant turret's area, wakes it with W, and
// its shells kill the enemy it finds.
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/Program.h"

namespace hex::test {
namespace {

using json = nlohmann::ordered_json;

class ProjectilesScenario : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run_ = runHexgun("scenario scenarios/projectiles.json", HEXGUN_SOURCE_DIR);
        for (const json& line : jsonLines(run_.out)) {
            if (!line.contains("after")) continue;
            const std::string key = std::to_string(line["after"].get<int>()) + " " +
                                    line["object"].get<std::string>() + " " +
                                    line.value("component", std::string());
            dumps_[key] = line["values"];
        }
    }
    static json at(int after, const std::string& object, const std::string& component = "") {
        const auto it = dumps_.find(std::to_string(after) + " " + object + " " + component);
        return it == dumps_.end() ? json() : it->second;
    }
    static bool active(int after, const std::string& object) {
        return at(after, object)["active"].get<bool>();
    }

    static inline ProgramRun run_;
    static inline std::map<std::string, json> dumps_;
};

TEST_F(ProjectilesScenario, TheProgramRunsIt) {
    ASSERT_EQ(run_.exitCode, 0) << run_.out;
}

TEST_F(ProjectilesScenario, OneBombKillsTheGroupItLandsAmong) {
    EXPECT_TRUE(at(55, "/MtkPool/Strike")["activeInHierarchy"].get<bool>()) << "still blasting";
    for (const char* walker : {"/Group1", "/Group2", "/Group3"})
        EXPECT_FALSE(active(60, walker)) << walker;
    EXPECT_EQ(at(60, "/Player", "Bullet")["money"], 6) << "two apiece, and nothing else died yet";
}

TEST_F(ProjectilesScenario, AimedFireKillsAnEnemyOnEveryKindOfBody) {
    EXPECT_FALSE(active(130, "/Totem")) << "a dynamic body with its position frozen";
    EXPECT_FALSE(active(200, "/Bodiless")) << "a collider on a static body of its own";
    EXPECT_FALSE(active(270, "/Walker")) << "a dynamic body under gravity";
}

TEST_F(ProjectilesScenario, ADormantTurretWakesOnWAndKillsWhatItFinds) {
    EXPECT_EQ(at(430, "/Turret", "Pao")["playerinTrigger"], true);
    EXPECT_EQ(at(430, "/Turret", "Pao")["alive"], false) << "standing in its area is not enough";
    EXPECT_TRUE(active(430, "/Target"));
    EXPECT_EQ(at(432, "/Turret", "Pao")["alive"], true);
    EXPECT_FALSE(active(760, "/Target"));
    EXPECT_EQ(at(760, "/Player", "Bullet")["money"], 17) << "every enemy of the scene paid once";
}

} // namespace
} // namespace hex::test
