#pragma once
// `hexgun headless`: runs a scene without a window for a number of seconds of fixed frames,
// with a bot on the controls, and prints one JSON summary line. With several runs it plays the
// seeds seed, seed + 1, ... one after the other, prints one line per seed and then the balance
// report (BotReport). A run ends early when the boss challenge is won: the game stops there.
// With `playOn` it goes on instead: the win panel's own button starts a new run, as a player
// who wants another one presses it, and play goes on to the end of the time given (the summary
// counts the wins).
// With `screenshotAt` it takes a picture at each of those run times instead of one at the end,
// each named after `screenshot` with the time in it (timedShotPath).
//
// `--record FILE` also writes what the Input system was fed before every frame to FILE
// (app/ReplayFormat.h); `--replay FILE` plays such a file again in place of the bot and fails,
// naming the frame, where its state hash parts from the recorded one. Both print the state hash
// every `hashEvery` frames as a line {"frame":N,"hash":"..."} and the final one in the summary.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/Bot.h"

namespace hex {

struct HeadlessOptions {
    float seconds = 10.0f;
    bool secondsGiven = false; // a replay plays the whole recording unless told otherwise
    float frameTime = 1.0f / 60.0f;
    std::uint32_t seed = 1;
    std::uint32_t runs = 1;
    BotKind bot = BotKind::Play;
    bool playOn = false; // after a win, start a new run and play on instead of stopping
    std::filesystem::path scene;
    std::filesystem::path screenshot; // empty: none
    std::vector<float> screenshotAt;  // run seconds to take one at, ascending; empty: one at the end
    std::filesystem::path record;     // empty: none
    std::filesystem::path replay;     // empty: play with the bot
    // Frames between state hashes; unset: 50 when recording, the recording's own when replaying,
    // none otherwise.
    std::optional<std::uint32_t> hashEvery;
};

// The file of the picture taken `seconds` into the run: the time, whole seconds padded to four
// digits, inserted before the extension (shot.png, 120 -> shot_0120.png).
std::filesystem::path timedShotPath(const std::filesystem::path& base, float seconds);

// Throws SceneError for a bad scene, replay::ReplayError for a recording that does not read or
// a replay that parts from its recording, std::runtime_error when `playOn` finds no button on
// the won challenge's win text to start a new run with.
void runHeadless(const HeadlessOptions& options, std::ostream& out);

} // namespace hex
