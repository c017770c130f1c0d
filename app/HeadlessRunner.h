#pragma once
// `hexgun headless`: runs a scene without a window for a number of seconds of fixed frames,
// with a bot on the controls, and prints one JSON summary line. With several runs it plays the
// seeds seed, seed + 1, ... one after the other, prints one line per seed and then the balance
// report (BotReport). A run ends early when the boss challenge is won: the game stops there.
// With `screenshotAt` it takes a picture at each of those run times instead of one at the end,
// each named after `screenshot` with the time in it (timedShotPath).
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/Bot.h"

namespace hex {

struct HeadlessOptions {
    float seconds = 10.0f;
    float frameTime = 1.0f / 60.0f;
    std::uint32_t seed = 1;
    std::uint32_t runs = 1;
    BotKind bot = BotKind::Play;
    std::filesystem::path scene;
    std::filesystem::path screenshot; // empty: none
    std::vector<float> screenshotAt;  // run seconds to take one at, ascending; empty: one at the end
};

// The file of the picture taken `seconds` into the run: the time, whole seconds padded to four
// digits, inserted before the extension (shot.png, 120 -> shot_0120.png).
std::filesystem::path timedShotPath(const std::filesystem::path& base, float seconds);

// Throws SceneError for a bad scene.
void runHeadless(const HeadlessOptions& options, std::ostream& out);

} // namespace hex
