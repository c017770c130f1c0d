// The balance report over many runs: the median run length (to the first death, or the whole
// run), the win rate and the median time of the wins, the runs with a death, deaths counted by
// stretch of the level and the runs that got stuck.
#include <gtest/gtest.h>

#include "app/BotReport.h"

namespace hex::test {
namespace {

RunTally ran(float played, std::vector<float> deaths = {}, std::vector<float> where = {}, bool won = false) {
    RunTally t;
    t.played = played;
    t.deathTimes = std::move(deaths);
    t.deathX = std::move(where);
    t.won = won;
    t.wonAt = won ? played : 0.0f; // a won run ends at its win
    return t;
}

struct MedianCase {
    const char* name;
    std::vector<RunTally> runs;
    double median;
    double winRate;
};

class BalanceMedian : public ::testing::TestWithParam<MedianCase> {};

TEST_P(BalanceMedian, RunLengthIsTheFirstDeathOrTheWholeRun) {
    std::vector<SeededRun> runs;
    for (const RunTally& t : GetParam().runs)
        runs.push_back({static_cast<std::uint32_t>(runs.size()), t});
    const auto report = balanceReport(runs);
    EXPECT_DOUBLE_EQ(report["medianRunLength"].get<double>(), GetParam().median);
    EXPECT_DOUBLE_EQ(report["winRate"].get<double>(), GetParam().winRate);
    EXPECT_EQ(report["runs"], GetParam().runs.size());
}

INSTANTIATE_TEST_SUITE_P(
    BotReport, BalanceMedian,
    ::testing::Values(MedianCase{"OddCountTakesTheMiddle",
                                 {ran(600), ran(600, {30, 200}, {1, 2}), ran(90, {}, {}, true)},
                                 90.0,
                                 0.33},
                      MedianCase{"EvenCountAveragesTheTwoMiddles",
                                 {ran(600, {40}, {0}), ran(100), ran(600), ran(20, {20}, {0})},
                                 70.0,
                                 0.0},
                      MedianCase{"LaterDeathsDoNotShortenARun", {ran(600, {300, 310}, {5, 5})}, 300.0, 0.0},
                      MedianCase{"NoRuns", {}, 0.0, 0.0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(BotReport, DeathsAreBucketedLeftToRightAndStuckRunsSayWhere) {
    RunTally stuck = ran(600, {50, 70}, {123.4f, 5.0f});
    stuck.stuckX = {140.0f};
    const auto report = balanceReport({{7, ran(600, {10}, {9.9f})}, {8, stuck}, {9, ran(600, {}, {}, true)}});
    EXPECT_EQ(report["deathsAt"].dump(), R"([{"deaths":2,"x":"0..10"},{"deaths":1,"x":"120..130"}])");
    EXPECT_EQ(report["stuckRuns"], 1);
    EXPECT_EQ(report["stuck"].dump(), R"([{"seed":8,"x":[140.0]}])");
    EXPECT_DOUBLE_EQ(report["winRate"].get<double>(), 0.33);
}

// Only the won runs have a win time: a run that died and then won counts from its start.
TEST(BotReport, TheMedianWinTimeIsTakenOverTheWonRunsOnly) {
    const auto report = balanceReport({{1, ran(700, {}, {}, true)},
                                       {2, ran(1200, {300}, {50})},
                                       {3, ran(1100, {400}, {60}, true)},
                                       {4, ran(650, {}, {}, true)}});
    EXPECT_DOUBLE_EQ(report["medianWinTime"].get<double>(), 700.0);
    EXPECT_EQ(report["runsWithADeath"], 2);
    EXPECT_DOUBLE_EQ(balanceReport({{1, ran(1200)}})["medianWinTime"].get<double>(), 0.0) << "no wins";
}

TEST(BotReport, DeathsLeftOfTheOriginFallInTheirOwnStretch) {
    const auto report = balanceReport({{1, ran(10, {3}, {-0.5f})}});
    EXPECT_EQ(report["deathsAt"].dump(), R"([{"deaths":1,"x":"-10..0"}])");
}

} // namespace
} // namespace hex::test
