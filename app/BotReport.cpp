/*
 * Turns run tallies into JSON, either one run's fields or a summary over many seeds. The summary
 * goes through the runs once, gathering lengths, win times, deaths by stretch and stuck places,
 * then reduces them to medians, a rate and counts. Medians are taken from the unrounded values,
 * and rounding comes last.
 */
#include "app/BotReport.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace hex {
namespace {

// Figures to a tenth: the report is read, not parsed for precision.
double tenth(double v) {
    return std::round(v * 10.0) / 10.0;
}

nlohmann::json tenths(const std::vector<float>& values) {
    // Made an array explicitly, so that an empty list is written as [] and not null.
    nlohmann::json out = nlohmann::json::array();
    for (float v : values)
        out.push_back(tenth(v));
    return out;
}

// Sorts its own copy, leaving the caller's order alone. No values give 0, so a report without wins
// shows a median win time of 0.
double median(std::vector<float> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // An even count averages the middle two: 10, 20, 40, 50 gives 30.
    return n % 2 == 1 ? values[n / 2] : (static_cast<double>(values[n / 2 - 1]) + values[n / 2]) / 2.0;
}

std::string bucketOf(float x) {
    // floor, not truncation, keeps negative x in its own stretch: -3 gives "-10..0", while 3 gives
    // "0..10".
    const long low = static_cast<long>(std::floor(x / kDeathBucket) * kDeathBucket);
    return std::to_string(low) + ".." + std::to_string(low + static_cast<long>(kDeathBucket));
}

} // namespace

nlohmann::json runFields(const RunTally& t) {
    return {{"kills", t.kills},
            {"hitsTaken", t.hitsTaken},
            {"moneyEarned", t.moneyEarned},
            {"level", t.levelReached},
            {"difficulty", t.difficultyReached},
            {"deaths", t.deathTimes.size()},
            {"deathTimes", tenths(t.deathTimes)},
            {"deathX", tenths(t.deathX)},
            {"challengesWon", t.challengesWon},
            {"won", t.won},
            {"wonAt", tenth(t.wonAt)},
            {"wins", t.wins},
            {"bossFell", t.bossFell},
            {"runLength", tenth(t.runLength())},
            {"stuckX", tenths(t.stuckX)}};
}

nlohmann::json balanceReport(const std::vector<SeededRun>& runs) {
    std::vector<float> lengths, winTimes;
    long wins = 0, died = 0;
    // Sorted by where the stretch starts, so the line reads left to right.
    std::map<long, std::pair<std::string, long>> deaths;
    nlohmann::json stuck = nlohmann::json::array();
    for (const SeededRun& run : runs) {
        lengths.push_back(run.tally.runLength());
        wins += run.tally.won ? 1 : 0;
        if (run.tally.won) winTimes.push_back(run.tally.wonAt);
        // Counts runs, not deaths: a run with three deaths adds one here.
        died += run.tally.deathTimes.empty() ? 0 : 1;
        for (float x : run.tally.deathX) {
            // The key uses the same floor as bucketOf, so each death in a stretch writes the same
            // label again.
            auto& bucket = deaths[static_cast<long>(std::floor(x / kDeathBucket))];
            bucket.first = bucketOf(x);
            ++bucket.second;
        }
        if (!run.tally.stuckX.empty()) stuck.push_back({{"seed", run.seed}, {"x", tenths(run.tally.stuckX)}});
    }
    nlohmann::json order = nlohmann::json::array();
    for (const auto& [start, bucket] : deaths)
        order.push_back({{"x", bucket.first}, {"deaths", bucket.second}});
    // Without runs the division would be 0/0.
    const double rate = runs.empty() ? 0.0 : static_cast<double>(wins) / static_cast<double>(runs.size());
    return {{"mode", "balance"},
            {"runs", runs.size()},
            {"medianRunLength", tenth(median(lengths))},
            {"winRate", std::round(rate * 100.0) / 100.0},
            {"wins", wins},
            {"medianWinTime", tenth(median(winTimes))},
            {"runsWithADeath", died},
            {"deathsAt", order},
            {"stuckRuns", stuck.size()},
            {"stuck", stuck}};
}

} // namespace hex
