/*
 * Cuts the running totals of a RunTally into single runs. Each call feeds the tally, and when the
 * scene's reload count has moved, the totals less those kept from the last restart are the ended
 * run's figures; the new totals then become the next run's start.
 */
#include "app/RunAnnouncer.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Scene.h"

namespace hex {

std::vector<std::string> bannerLines(const RunFigures& run) {
    // Rounded down, so 83.9 s reads 01:23.
    const long whole = std::lround(std::floor(run.seconds));
    char line[160];
    std::snprintf(line, sizeof line, "时间 %02ld:%02ld   击杀 %lld   等级 %d   金钱 %lld$", whole / 60,
                  whole % 60, static_cast<long long>(run.kills), run.level,
                  static_cast<long long>(run.money));
    return {"上一局", line};
}

std::optional<RunFigures> RunAnnouncer::observe(Scene& game, float elapsed) {
    // Read before the tally sees the new run: the level the witch had when the run ended.
    const int endLevel = tally_.level;
    tally_.observe(game, elapsed);
    if (game.reloadCount() == reloads_) return std::nullopt;
    reloads_ = game.reloadCount();
    RunFigures run{elapsed - runStart_, tally_.kills - killsBefore_, endLevel,
                   tally_.moneyEarned - moneyBefore_};
    runStart_ = elapsed;
    killsBefore_ = tally_.kills;
    moneyBefore_ = tally_.moneyEarned;
    return run;
}

} // namespace hex
