#pragma once
// The designer's balance report over the bot's runs of several seeds: the median run length
// (time to the first death, or the whole run), the win rate (boss challenge won) and the median
// time of the wins, how many runs had a death and where the deaths happened (counts per stretch
// of kDeathBucket units of x), and the runs where the bot stood still for 30 s, with where.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/RunTally.h"

namespace hex {

struct SeededRun {
    std::uint32_t seed = 0;
    RunTally tally;
};

constexpr float kDeathBucket = 10.0f;

// One run's own fields of the summary line.
nlohmann::json runFields(const RunTally& tally);
nlohmann::json balanceReport(const std::vector<SeededRun>& runs);

} // namespace hex
