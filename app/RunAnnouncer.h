#pragma once
// After a run ends and the level loads again, what the banner says about it: the run's time,
// the enemies it killed, the level the witch stood at and the money she earned. Counted by the
// RunTally the headless summary uses; this only takes the figures apart run by run.
#include <optional>
#include <string>
#include <vector>

#include "app/RunTally.h"

namespace hex {

class Scene;

struct RunFigures {
    float seconds = 0.0f;
    std::int64_t kills = 0;
    int level = 0;
    std::int64_t money = 0;
};

// "上一局", then "时间 01:23   击杀 12   等级 3   金钱 45$".
std::vector<std::string> bannerLines(const RunFigures& run);

class RunAnnouncer {
public:
    // After each frame of the game scene, with the seconds played since the window opened;
    // the figures of the run that just ended, once, in the frame its restart happened.
    std::optional<RunFigures> observe(Scene& game, float elapsed);

private:
    RunTally tally_;
    float runStart_ = 0.0f;
    std::int64_t killsBefore_ = 0, moneyBefore_ = 0;
    std::uint64_t reloads_ = 0;
};

} // namespace hex
