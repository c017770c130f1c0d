// The challenges through the real program, with the shipped zone, trapdoor and HUD
// (scenarios/challenge.json): the witch stands on the trapdoor over a pit, presses the zone's
// button, the countdown shows and a pair of enemies arrives every second from spawn points far
// off; at 3 s the countdown and the trapdoor go and she drops into the pit; the zone never starts
// again and nothing more arrives. Then the boss challenge (scenarios/challenge_boss.json): the
// press wakes the fire serpent, whose segments trail its head as one chain; at the end the win
// panel shows and game time stands still; its button starts a new run that plays.
#include <map>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/Program.h"

namespace hex::test {
namespace {

using json = nlohmann::ordered_json;

// One run of a scenario, its dumps by step, object and component (the first of a step wins: a
// zone is dumped before and after its press), the enemy counts and the game time of each step.
struct ScenarioRun {
    explicit ScenarioRun(const std::string& file) {
        run = runHexgun("scenario " + file, HEXGUN_SOURCE_DIR);
        for (const json& line : jsonLines(run.out)) {
            if (!line.contains("after")) continue;
            const int after = line["after"].get<int>();
            if (line.contains("count")) {
                enemies[after] = line["value"].get<int>();
                continue;
            }
            times[after] = line["time"].get<float>();
            dumps.emplace(std::to_string(after) + " " + line["object"].get<std::string>() + " " +
                              line.value("component", std::string()),
                          line["values"]);
        }
    }
    json at(int after, const std::string& object, const std::string& component = "") const {
        const auto it = dumps.find(std::to_string(after) + " " + object + " " + component);
        return it == dumps.end() ? json() : it->second;
    }
    bool active(int after, const std::string& object) const {
        return at(after, object)["active"].get<bool>();
    }
    glm::vec2 position(int after, const std::string& object) const {
        const json p = at(after, object)["position"];
        return {p[0].get<float>(), p[1].get<float>()};
    }

    ProgramRun run;
    std::map<std::string, json> dumps;
    std::map<int, int> enemies;
    std::map<int, float> times;
};

class ChallengeScenario : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ = std::make_unique<ScenarioRun>("scenarios/challenge.json"); }
    static json at(int after, const std::string& object, const std::string& component = "") {
        return s_->at(after, object, component);
    }
    static bool active(int after, const std::string& object) { return s_->active(after, object); }
    static std::string shown(int after) {
        return at(after, "/UI/ChallengeCountdown/Seconds", "Text")["text"].get<std::string>();
    }

    static inline std::unique_ptr<ScenarioRun> s_;
};

TEST_F(ChallengeScenario, TheProgramRunsIt) {
    ASSERT_EQ(s_->run.exitCode, 0) << s_->run.out;
}

TEST_F(ChallengeScenario, StandingInTheZoneShowsItsButtonAndPressingItStartsTheCountdown) {
    EXPECT_EQ(at(5, "/SurvivalChallenge", "Challenge")["playerinTrigger"], true);
    EXPECT_EQ(at(5, "/SurvivalChallenge", "Challenge")["alive"], true);
    EXPECT_TRUE(active(5, "/SurvivalChallenge/Prompt/Go"));
    EXPECT_FALSE(active(5, "/SurvivalChallenge/Prompt/Info")) << "hidden by the press";
    EXPECT_TRUE(active(5, "/UI/ChallengeCountdown"));
    EXPECT_EQ(shown(6), "2");
    EXPECT_EQ(shown(60), "1");
    EXPECT_EQ(at(60, "/SurvivalChallenge", "Challenge")["running"], true);
}

TEST_F(ChallengeScenario, APairArrivesEverySecondWhileItRuns) {
    EXPECT_EQ(s_->enemies[6], 0) << "no second has passed since the start of game time";
    EXPECT_EQ(s_->enemies[52], 2);
    EXPECT_EQ(s_->enemies[103], 4);
    EXPECT_EQ(s_->enemies[154], 6);
    EXPECT_EQ(s_->enemies[230], 6) << "nothing arrives after the end";
}

TEST_F(ChallengeScenario, AtTheEndTheTrapdoorGoesAndTheWitchDropsIntoThePit) {
    EXPECT_TRUE(active(154, "/Trapdoor"));
    EXPECT_TRUE(active(154, "/UI/ChallengeCountdown"));
    EXPECT_FALSE(active(155, "/Trapdoor"));
    EXPECT_FALSE(active(155, "/UI/ChallengeCountdown"));
    EXPECT_LT(at(200, "/Player")["position"][1].get<float>(), -1.0f) << "standing on the pit's bottom";
    EXPECT_EQ(at(200, "/SurvivalChallenge", "Challenge")["alive"], false);
    EXPECT_EQ(at(200, "/SurvivalChallenge", "Challenge")["running"], false);
    EXPECT_FALSE(active(200, "/SurvivalChallenge/Prompt/Go"));
}

class BossChallengeScenario : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ = std::make_unique<ScenarioRun>("scenarios/challenge_boss.json"); }
    static inline std::unique_ptr<ScenarioRun> s_;
};

TEST_F(BossChallengeScenario, TheProgramRunsIt) {
    ASSERT_EQ(s_->run.exitCode, 0) << s_->run.out;
}

// The shipped bullet names no boss (a pool copies bullets after the boss is gone too): its boss
// hits go to the health record of the part it touches, the boss's root.
TEST_F(BossChallengeScenario, TheWitchsBulletsNameNoBossOfTheirOwn) {
    EXPECT_TRUE(s_->at(1, "/PoolPlayerBullet/PlayerBullet", "PlayerBullet")["boss"].is_null());
}

TEST_F(BossChallengeScenario, ThePressWakesTheBossWhoseSegmentsTrailItsHeadAsOneChain) {
    EXPECT_EQ(s_->at(5, "/BossChallenge", "Challenge")["playerinTrigger"], true);
    EXPECT_FALSE(s_->active(5, "/Boss"));
    EXPECT_TRUE(s_->active(6, "/Boss"));
    const char* chain[] = {"/Boss/Head", "/Boss/Seg1", "/Boss/Seg2", "/Boss/Seg3",
                           "/Boss/Seg4", "/Boss/Seg5", "/Boss/Seg6", "/Boss/Tail"};
    for (std::size_t i = 1; i < std::size(chain); ++i) {
        const float gap = glm::distance(s_->position(100, chain[i]), s_->position(100, chain[i - 1]));
        EXPECT_GT(gap, 0.1f) << chain[i];
        EXPECT_LT(gap, 1.5f) << chain[i] << " keeps close to the part in front, which is 2 units across";
    }
    EXPECT_GT(glm::distance(s_->position(100, "/Boss/Head"), glm::vec2(54, 0)), 3.0f) << "it flew off";
    EXPECT_EQ(s_->position(100, "/Boss"), glm::vec2(54, 0)) << "the root carrying the health stays put";
}

TEST_F(BossChallengeScenario, OutlastingTheCountdownWinsAndFreezesGameTime) {
    EXPECT_FALSE(s_->active(204, "/UI/WinPanel"));
    EXPECT_TRUE(s_->active(205, "/UI/WinPanel"));
    EXPECT_FALSE(s_->active(205, "/UI/ChallengeCountdown"));
    EXPECT_EQ(s_->times[260], s_->times[205]);
    EXPECT_EQ(s_->position(260, "/Boss/Head"), s_->position(205, "/Boss/Head")) << "the boss hangs still";
}

TEST_F(BossChallengeScenario, TheWinPanelsButtonStartsANewRunThatPlays) {
    EXPECT_FALSE(s_->active(262, "/UI/WinPanel"));
    EXPECT_EQ(s_->at(262, "/BossChallenge", "Challenge")["alive"], true);
    EXPECT_FALSE(s_->active(262, "/Boss"));
    EXPECT_EQ(s_->position(262, "/Player"), glm::vec2(11.5f, 0.7f)) << "back where the run starts";
    EXPECT_GT(s_->times[320], s_->times[262] + 1.0f) << "game time runs again";
}

} // namespace
} // namespace hex::test
