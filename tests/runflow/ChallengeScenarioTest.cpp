// A survival challenge through the real program, with the shipped zone, trapdoor and HUD
// (scenarios/challenge.json): the witch stands on the trapdoor over a pit, presses the zone's
// button, the countdown shows and a pair of enemies arrives every second from spawn points far
// off; at 3 s the countdown and the trapdoor go and she drops into the pit; the zone never starts
// again and nothing more arrives.
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/Program.h"

namespace hex::test {
namespace {

using json = nlohmann::ordered_json;

class ChallengeScenario : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run_ = runHexgun("scenario scenarios/challenge.json", HEXGUN_SOURCE_DIR);
        for (const json& line : jsonLines(run_.out)) {
            if (!line.contains("after")) continue;
            const int after = line["after"].get<int>();
            if (line.contains("count")) {
                enemies_[after] = line["value"].get<int>();
                continue;
            }
            // The first dump of a step wins: the zone is dumped before and after its press.
            dumps_.emplace(std::to_string(after) + " " + line["object"].get<std::string>() + " " +
                               line.value("component", std::string()),
                           line["values"]);
        }
    }
    static json at(int after, const std::string& object, const std::string& component = "") {
        const auto it = dumps_.find(std::to_string(after) + " " + object + " " + component);
        return it == dumps_.end() ? json() : it->second;
    }
    static bool active(int after, const std::string& object) {
        return at(after, object)["active"].get<bool>();
    }
    static std::string shown(int after) {
        return at(after, "/UI/ChallengeCountdown/Seconds", "Text")["text"].get<std::string>();
    }

    static inline ProgramRun run_;
    static inline std::map<std::string, json> dumps_;
    static inline std::map<int, int> enemies_;
};

TEST_F(ChallengeScenario, TheProgramRunsIt) {
    ASSERT_EQ(run_.exitCode, 0) << run_.out;
}

TEST_F(ChallengeScenario, StandingInTheZoneShowsItsButtonAndPressingItStartsTheCountdown) {
    EXPECT_EQ(at(5, "/SurvivalChallenge", "Challenge")["playerinTrigger"], true);
    EXPECT_EQ(at(5, "/SurvivalChallenge", "Challenge")["alive"], true);
    EXPECT_TRUE(active(5, "/SurvivalChallenge/Prompt/Go"));
    EXPECT_FALSE(active(5, "/SurvivalChallenge/Prompt/Info")) << "hidden by the press";
    EXPECT_TRUE(active(5, "/UI/ChallengeCountdown"));
    EXPECT_EQ(shown(6), "2");
    EXPECT_EQ(shown(60), "1");
}

TEST_F(ChallengeScenario, APairArrivesEverySecondWhileItRuns) {
    EXPECT_EQ(enemies_[6], 0) << "no second has passed since the start of game time";
    EXPECT_EQ(enemies_[52], 2);
    EXPECT_EQ(enemies_[103], 4);
    EXPECT_EQ(enemies_[154], 6);
    EXPECT_EQ(enemies_[230], 6) << "nothing arrives after the end";
}

TEST_F(ChallengeScenario, AtTheEndTheTrapdoorGoesAndTheWitchDropsIntoThePit) {
    EXPECT_TRUE(active(154, "/Trapdoor"));
    EXPECT_TRUE(active(154, "/UI/ChallengeCountdown"));
    EXPECT_FALSE(active(155, "/Trapdoor"));
    EXPECT_FALSE(active(155, "/UI/ChallengeCountdown"));
    EXPECT_LT(at(200, "/Player")["position"][1].get<float>(), -1.0f) << "standing on the pit's bottom";
    EXPECT_EQ(at(200, "/SurvivalChallenge", "Challenge")["alive"], false);
    EXPECT_FALSE(active(200, "/SurvivalChallenge/Prompt/Go"));
}

} // namespace
} // namespace hex::test
