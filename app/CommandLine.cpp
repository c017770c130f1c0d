/*
 * Turns the words typed after the program name into one Command, or throws a UsageError. The first
 * word picks the mode; help and scenario are settled at once, while play and headless go on to a
 * loop over flags whose values pass through the parsers here. Rules that join several flags are
 * checked after the loop, because flags may come in any order and defaults may be in play.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/StdCompat.h"

#ifndef HEXGUN_DATA_DIR
#define HEXGUN_DATA_DIR "."
#endif

namespace hex {
namespace {

// About 19 days of play at 60 frames a second: a longer run is a typing slip, and its frame
// count would not fit the counters.
constexpr double kMostHeadlessFrames = 1e8;

float positiveNumber(const std::string& flag, const std::string& text) {
    float value = 0.0f;
    const auto [end, error] = compat::fromChars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text, so "2s" is an error and not 2. The isfinite check is
    // needed besides value <= 0: infinity is above 0, and a comparison with NaN is false.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0.0f)
        throw UsageError(flag + " expects a number above 0, got \"" + text + "\"");
    return value;
}

std::uint32_t seedNumber(const std::string& text) {
    std::uint32_t value = 0;
    const auto [end, error] = compat::fromChars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw UsageError("--seed expects a whole number from 0 to 4294967295, got \"" + text + "\"");
    return value;
}

std::uint32_t runCount(const std::string& text) {
    std::uint32_t value = 0;
    const auto [end, error] = compat::fromChars(text.data(), text.data() + text.size(), value);
    // 0 is refused because runHeadless would then loop over no seeds and print nothing.
    if (error != std::errc() || end != text.data() + text.size() || value == 0)
        throw UsageError("--runs expects a whole number from 1 to 4294967295, got \"" + text + "\"");
    return value;
}

// "0,120,600": run seconds, each 0 or more, in the order given, each in a second of its own (the
// pictures are named by the whole second).
std::vector<float> shotTimes(const std::string& text) {
    const auto refuse = [&](const std::string& why) {
        return UsageError("--screenshot-at expects run seconds separated by commas, such as 0,120,600; " +
                          why + " in \"" + text + "\"");
    };
    std::vector<float> times;
    std::size_t from = 0;
    while (true) {
        // find gives npos after the last comma; min turns that into the text's length, which both
        // ends the last item and stops the loop.
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string item = text.substr(from, comma - from);
        float value = 0.0f;
        const auto [end, error] = compat::fromChars(item.data(), item.data() + item.size(), value);
        // An empty item comes from "", "0,,120" or a trailing comma as in "0,120,". 0 is allowed
        // here, unlike in positiveNumber.
        if (item.empty() || error != std::errc() || end != item.data() + item.size() ||
            !std::isfinite(value) || value < 0.0f)
            throw refuse("\"" + item + "\" is not a number of seconds from 0 up");
        // Whole seconds are compared, not the gap: "1.2,1.9" is refused since both would be named
        // _0001, while "1.9,2" passes. The rising order that results lets playOne walk the list
        // with one index and lets parseCommandLine check just the last time.
        if (!times.empty() && std::floor(value) <= std::floor(times.back()))
            throw refuse("\"" + item + "\" does not come a second or more after the time before it");
        times.push_back(value);
        if (comma == text.size()) return times;
        from = comma + 1;
    }
}

// from_chars reports a value past 4294967295 as an error rather than wrapping it. 0 is refused
// because hashDue reads it as no hashing at all.
std::uint32_t hashInterval(const std::string& text) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0)
        throw UsageError("--hash-every expects a whole number of frames from 1 to 4294967295, got \"" + text +
                         "\"");
    return value;
}

// A replay takes these from its recording: given as well, they would be ignored or contradict it.
constexpr const char* kFixedByRecording[] = {"--scene", "--seed",   "--frame-time", "--bot",
                                             "--runs",  "--record", "--screenshot", "--play-on"};

} // namespace

std::filesystem::path bundledScene() {
    return std::filesystem::path(HEXGUN_DATA_DIR) / "scene" / "scene0.json";
}

// The text is one literal, so the pointer stays good for the life of the program. The default of
// 50 is written out here and must match kHashEvery in the headless runner; the flag names must
// match parseCommandLine.
const char* usageText() {
    return "usage:\n"
           "  hexgun                          play the bundled scene in a window\n"
           "  hexgun --scene PATH             play another scene\n"
           "  hexgun headless [--seconds S] [--frame-time DT] [--seed N] [--bot idle|random|play]\n"
           "                  [--scene PATH] [--screenshot FILE.png [--screenshot-at T1,T2,...]]\n"
           "                  [--runs N] [--play-on]\n"
           "                                  run without a window; print one JSON summary line\n"
           "                                  (with --runs, one per seed from --seed on and the\n"
           "                                  balance report; with --screenshot-at, a picture at\n"
           "                                  each of those run seconds, FILE_0120.png, instead\n"
           "                                  of one at the end). A run stops at a win; with\n"
           "                                  --play-on the win panel's button starts a new run\n"
           "                                  and play goes on for all of --seconds (\"wins\": n)\n"
           "                  [--record FILE] [--hash-every N]\n"
           "                                  also write every frame's input to FILE, and print\n"
           "                                  the state hash every N frames (default 50)\n"
           "  hexgun headless --replay FILE [--seconds S] [--hash-every N]\n"
           "                                  play a recording again; fails, naming the frame, where\n"
           "                                  its state parts from the recorded one\n"
           "  hexgun scenario FILE.json       run a scripted scenario; print one JSON line per dump\n";
}

// Expects args without the program name, since args[0] is tested as the mode. For headless
// --seconds 30 --seed 7, i starts at 1 and the two fields are set over their defaults. A flag
// given twice keeps its last value.
Command parseCommandLine(const std::vector<std::string>& args) {
    Command command;
    command.headless.scene = bundledScene();
    std::size_t i = 0;
    // Help is known as the first word; after headless it falls through to the unknown-argument
    // error.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        command.mode = Mode::Help;
        return command;
    }
    if (!args.empty() && args[0] == "scenario") {
        if (args.size() != 2) throw UsageError("scenario expects exactly one FILE.json");
        command.mode = Mode::Scenario;
        command.scenario = args[1];
        return command;
    }
    if (!args.empty() && args[0] == "headless") {
        command.mode = Mode::Headless;
        i = 1;
    }
    const bool headless = command.mode == Mode::Headless;
    // A field cannot show whether its flag was typed or it holds a default, so the names are kept
    // for the --replay check: even "--runs 1" counts as given.
    std::set<std::string> given;
    for (; i < args.size(); ++i) {
        const std::string& flag = args[i];
        given.insert(flag);
        // Steps i onto the value, so the loop's own ++i then lands on the next flag. flag is still
        // bound to the element it named before the step, so messages quote the flag and not its
        // value.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(flag + " expects a value");
            return args[++i];
        };
        if (flag == "--scene") {
            command.headless.scene = value();
        } else if (headless && flag == "--seconds") {
            command.headless.seconds = positiveNumber(flag, value());
            // replayRecording needs to tell an asked length from the default, which would
            // otherwise cut or outrun the recording.
            command.headless.secondsGiven = true;
        } else if (headless && flag == "--frame-time") {
            command.headless.frameTime = positiveNumber(flag, value());
        } else if (headless && flag == "--seed") {
            command.headless.seed = seedNumber(value());
        } else if (headless && flag == "--bot") {
            const std::string& name = value();
            const auto bot = botFromName(name);
            if (!bot) throw UsageError("--bot expects idle, random or play, got \"" + name + "\"");
            command.headless.bot = *bot;
        } else if (headless && flag == "--play-on") {
            command.headless.playOn = true;
        } else if (headless && flag == "--runs") {
            command.headless.runs = runCount(value());
        } else if (headless && flag == "--screenshot") {
            command.headless.screenshot = value();
        } else if (headless && flag == "--screenshot-at") {
            command.headless.screenshotAt = shotTimes(value());
        } else if (headless && flag == "--record") {
            command.headless.record = value();
        } else if (headless && flag == "--replay") {
            command.headless.replay = value();
        } else if (headless && flag == "--hash-every") {
            command.headless.hashEvery = hashInterval(value());
        } else {
            throw UsageError("unknown argument \"" + flag + "\"");
        }
    }
    if (command.headless.runs > 1 && !command.headless.screenshot.empty())
        throw UsageError("--screenshot takes a single run, not --runs " +
                         std::to_string(command.headless.runs));
    // This also settles --replay with --screenshot-at: without --screenshot it fails here, and
    // with it --replay refuses --screenshot below.
    if (!command.headless.screenshotAt.empty() && command.headless.screenshot.empty())
        throw UsageError("--screenshot-at needs --screenshot FILE.png to name its pictures after");
    // The last time is the greatest, so it speaks for the list; a time equal to --seconds is
    // accepted. json's dump writes 12.5 where std::to_string would write 12.500000.
    if (!command.headless.screenshotAt.empty() &&
        command.headless.screenshotAt.back() > command.headless.seconds)
        throw UsageError("--screenshot-at " + nlohmann::json(command.headless.screenshotAt.back()).dump() +
                         " lies past the run's end (--seconds " +
                         nlohmann::json(command.headless.seconds).dump() + ")");
    if (!command.headless.replay.empty())
        for (const char* fixed : kFixedByRecording)
            if (given.count(fixed))
                throw UsageError(std::string("--replay takes the scene, seed, frame time and input from its "
                                             "recording; drop ") +
                                 fixed);
    if (command.headless.runs > 1 && !command.headless.record.empty())
        throw UsageError("--record takes a single run, not --runs " + std::to_string(command.headless.runs));
    // Divided in double and checked before framesFor casts its quotient to long. --seconds 600 at
    // a frame time of 0.02 is about 30000 frames and passes; 10000000 seconds would be about
    // 500000000 and is refused.
    const double frames = static_cast<double>(command.headless.seconds) / command.headless.frameTime;
    if (headless && frames > kMostHeadlessFrames)
        throw UsageError("--seconds / --frame-time asks for " + nlohmann::json(frames).dump() +
                         " frames; a headless run has at most " +
                         std::to_string(static_cast<long>(kMostHeadlessFrames)));
    return command;
}

} // namespace hex
