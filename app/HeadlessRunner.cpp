/*
 * Plays games without a window and prints their results as JSON lines. runHeadless either replays
 * a recording or plays one seed after another with the bot. Both paths step a HeadlessGame in the
 * same order: input is set, the frame runs, then hashes are printed, stored or compared. What
 * playOne records, replayRecording reads back in the same sequence, so a change to one needs the
 * matching change in the other.
 */
#include "app/HeadlessRunner.h"

#include <cmath>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BotReport.h"
#include "app/HeadlessGame.h"
#include "app/ReplayReader.h"
#include "app/ReplayWriter.h"
#include "platform/serial/StateHash.h"
#include "platform/ui/Button.h"
#include "runflow/Challenge.h"
#ifdef HEXGUN_WITH_SDL
#include "platform/sdl/Screenshot.h"
#endif

namespace hex {

namespace {

// Writes a picture of the scene as it stands; returns the file's name for the summary.
std::string takeShot([[maybe_unused]] Scene& scene, const std::filesystem::path& file) {
#ifdef HEXGUN_WITH_SDL
    sdl::saveScreenshot(scene, file);
#endif
    return file.string();
}

// Close enough to place where a replay parts within a second of play, far enough apart that
// hashing (every object's fields) costs little beside the frames.
constexpr std::uint32_t kHashEvery = 50;

long framesFor(float seconds, float frameTime) {
    // Rounds up so the frames cover the time asked for: 1 s at 0.3 s a frame is 3.33, so 4 frames.
    // Taking off 1e-6 first keeps a quotient less than that above a whole number from costing an
    // extra frame.
    return static_cast<long>(std::ceil(seconds / frameTime - 1e-6));
}

// After a win: presses the button on the won boss challenge's win text (the panel a boss win
// shows, frozen at time scale 0), which starts a new run the way a player starts one. Pressed
// between frames like any button, so a recording keeps the press and its replay starts the
// same new run.
void startNewRun(Scene& scene, const std::filesystem::path& file) {
    auto within = [](const GameObject& object, const GameObject& root) {
        for (const Transform* t = &object.transform(); t; t = t->parent())
            if (&t->gameObject() == &root) return true;
        return false;
    };
    for (GameObject* object : scene.objects()) {
        const auto* zone = object->GetComponent<Challenge>();
        if (!zone || zone->kind != Challenge::kBoss || zone->running()) continue;
        const GameObject* panel = zone->winString.get();
        if (!panel || !panel->activeInHierarchy()) continue;
        for (GameObject* part : scene.objects())
            if (Button* button = part->GetComponent<Button>();
                button && button->acceptsPresses() && within(*part, *panel)) {
                // Returns straight after the press: it starts a new run, and both loops are still
                // walking scene.objects().
                button->Press();
                return;
            }
        throw std::runtime_error(file.string() + ": " + object->path() +
                                 ": Challenge.winString: the win text " + panel->path() +
                                 " holds no button that starts a new run, so --play-on cannot play on");
    }
    throw std::runtime_error(file.string() +
                             ": the boss challenge was won but no win text is showing to start a "
                             "new run from, so --play-on cannot play on");
}

// Plays one seed with the bot; returns its tally and writes its summary line's fields into `summary`.
RunTally playOne(const HeadlessOptions& options, std::uint32_t seed, nlohmann::json& summary,
                 std::ostream& out) {
    HeadlessGame game(options.scene, seed, options.frameTime);
    Bot bot(options.bot, seed, options.frameTime);
    std::optional<replay::ReplayWriter> writer;
    // An explicit --hash-every wins. Without it a recorded run hashes every 50 frames and a plain
    // run gets 0, which turns off the hash lines and the summary's hash.
    const std::uint32_t hashEvery = options.hashEvery.value_or(options.record.empty() ? 0 : kHashEvery);
    if (!options.record.empty())
        writer.emplace(options.record, replay::RecordingHeader{seed, options.frameTime, hashEvery,
                                                               std::filesystem::absolute(options.scene)});
    const long frames = framesFor(options.seconds, options.frameTime);
    std::size_t nextShot = 0;
    nlohmann::json shots = nlohmann::json::array();
    std::int64_t winsPlayedOn = 0;
    while (game.played() < frames && (options.playOn || !game.tally().won)) {
        // Counting the wins already answered gives one press per win, though the tally keeps its
        // count on later frames. Standing before the frame, it leaves a win on the last frame
        // alone.
        if (game.tally().wins > winsPlayedOn) {
            startNewRun(game.scene(), options.scene);
            winsPlayedOn = game.tally().wins;
        }
        bot.drive(game.scene());
        // Taken after startNewRun and the bot have acted and before the frame uses the input, so
        // the recording holds what this frame is about to see.
        if (writer) writer->frame(game.input().feed());
        game.frame();
        if (game.hashDue(hashEvery)) {
            const std::uint64_t h = game.printHash(out);
            if (writer) writer->hash(static_cast<std::uint64_t>(game.played()), h);
        }
        // A loop, since one frame can pass several times: with 2 s frames, times 1 and 2 are both
        // taken after the first. Time 0 is also taken after the first frame, not before it.
        for (; nextShot < options.screenshotAt.size() && options.screenshotAt[nextShot] <= game.elapsed();
             ++nextShot)
            shots.push_back(
                takeShot(game.scene(), timedShotPath(options.screenshot, options.screenshotAt[nextShot])));
    }
    summary = game.summary();
    if (hashEvery) {
        // The end state gets its own hash even when the last frame is not a multiple of hashEvery;
        // the recording closes with it.
        const std::uint64_t h = hashScene(game.scene());
        summary["hash"] = hashText(h);
        if (writer) {
            writer->finish(static_cast<std::uint64_t>(game.played()), h);
            summary["record"] = options.record.string();
        }
    }
    if (!options.screenshotAt.empty())
        summary["screenshots"] = shots; // the times past a run that ended early are missing
    else if (!options.screenshot.empty())
        summary["screenshot"] = takeShot(game.scene(), options.screenshot);
    return game.tally();
}

[[noreturn]] void parted(const replay::ReplayReader& reader, long frame, std::uint64_t hash,
                         std::uint64_t recorded) {
    throw replay::ReplayError(reader.file().string() + ": the replay parts from its recording at frame " +
                              std::to_string(frame) + " (hash " + hashText(hash) + ", recorded " +
                              hashText(recorded) + ")");
}

void pressRecorded(Scene& scene, const replay::ReplayReader& reader, long frame,
                   const Input::Feed::Press& press) {
    const auto& objects = scene.objects();
    // The index finds the object and the path confirms it, so a scene that has drifted gives an
    // error and not a press on another object.
    GameObject* object = press.object < objects.size() ? objects[press.object] : nullptr;
    Button* button = object && object->path() == press.path ? object->GetComponent<Button>() : nullptr;
    if (!button)
        throw replay::ReplayError(reader.file().string() + ": before frame " + std::to_string(frame) +
                                  " the recording presses the button \"" + press.path + "\" (object " +
                                  std::to_string(press.object) +
                                  "), which is not there: the replay parts from its recording");
    button->Press();
}

void replayRecording(const HeadlessOptions& options, std::ostream& out) {
    replay::ReplayReader reader(options.replay);
    const replay::RecordingHeader& header = reader.header();
    long frames = static_cast<long>(reader.frames());
    if (options.secondsGiven) {
        // Counted with the recording's frame time, as the command line cannot set one for a
        // replay. --seconds may cut a replay short but not extend it.
        const long asked = framesFor(options.seconds, header.frameTime);
        if (asked > frames)
            throw replay::ReplayError(options.replay.string() + ": --seconds asks for " +
                                      std::to_string(asked) + " frames; the recording holds " +
                                      std::to_string(frames));
        frames = asked;
    }
    const std::uint32_t hashEvery = options.hashEvery.value_or(header.hashEvery);
    HeadlessGame game(header.scene, header.seed, header.frameTime);
    while (game.played() < frames) {
        const Input::Feed feed = reader.nextFrame();
        game.input().restore(feed);
        // Presses are repeated between frames, as when recorded; played() + 1 is the frame about
        // to run.
        for (const Input::Feed::Press& press : feed.presses)
            pressRecorded(game.scene(), reader, game.played() + 1, press);
        game.frame();
        const auto recorded = reader.hashAfter(static_cast<std::uint64_t>(game.played()));
        // The printing interval and the recorded one are independent. Printing every 30 with
        // hashes stored every 50, frame 50 is compared silently and frame 150 is both printed and
        // compared.
        if (game.hashDue(hashEvery)) {
            const std::uint64_t h = game.printHash(out);
            if (recorded && *recorded != h) parted(reader, game.played(), h, *recorded);
        } else if (recorded) {
            const std::uint64_t h = hashScene(game.scene());
            if (*recorded != h) parted(reader, game.played(), h, *recorded);
        }
    }
    const std::uint64_t h = hashScene(game.scene());
    // A replay cut short stops in a state the recording has no final hash for, so the end is
    // checked for a full one.
    if (static_cast<std::uint64_t>(frames) == reader.frames()) {
        reader.expectEnd();
        if (h != reader.finalHash()) parted(reader, game.played(), h, reader.finalHash());
    }
    nlohmann::json summary = game.summary();
    summary["replay"] = options.replay.string();
    summary["hash"] = hashText(h);
    out << summary.dump() << '\n';
}

} // namespace

std::filesystem::path timedShotPath(const std::filesystem::path& base, float seconds) {
    // The cast drops the fraction and the stamp is padded to four digits: run.png at 120.7 s
    // becomes run_0120.png in the same folder, and 12345 s keeps its five digits.
    std::string stamp = std::to_string(static_cast<long>(seconds));
    if (stamp.size() < 4) stamp.insert(0, 4 - stamp.size(), '0');
    std::filesystem::path file = base;
    file.replace_filename(base.stem().string() + "_" + stamp + base.extension().string());
    return file;
}

void runHeadless(const HeadlessOptions& options, std::ostream& out) {
#ifndef HEXGUN_WITH_SDL
    if (!options.screenshot.empty())
        throw std::runtime_error("--screenshot needs a build with the SDL backends (HEXGUN_WITH_SDL)");
#endif
    if (!options.replay.empty()) {
        replayRecording(options, out);
        return;
    }
    std::vector<SeededRun> runs;
    for (std::uint32_t i = 0; i < options.runs; ++i) {
        const std::uint32_t seed = options.seed + i; // wraps past the top, as seeds may
        nlohmann::json line;
        runs.push_back({seed, playOne(options, seed, line, out)});
        // Printed as soon as its run is over, after any hash lines that run wrote.
        out << line.dump() << '\n';
    }
    if (options.runs > 1) out << balanceReport(runs).dump() << '\n';
}

} // namespace hex
