#include "app/HeadlessRunner.h"

#include <chrono>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BotReport.h"
#include "app/FrameStats.h"
#include "app/GameSetup.h"
#include "app/ReplayReader.h"
#include "app/ReplayWriter.h"
#include "app/RunTally.h"
#include "platform/input/Input.h"
#include "platform/serial/Codecs.h"
#include "platform/serial/StateHash.h"
#include "platform/ui/Button.h"
#ifdef HEXGUN_WITH_SDL
#include "platform/sdl/Screenshot.h"
#endif

namespace hex {

namespace {

// Close enough to place where a replay parts within a second of play, far enough apart that
// hashing (every object's fields) costs little beside the frames.
constexpr std::uint32_t kHashEvery = 50;

long framesFor(float seconds, float frameTime) {
    return static_cast<long>(std::ceil(seconds / frameTime - 1e-6));
}

// One headless game: the scene, its frames timed, what the run did and its state hashes.
class HeadlessGame {
public:
    HeadlessGame(const std::filesystem::path& scenePath, std::uint32_t seed, float frameTime)
        : file_(SceneLoader(gameTypes()).loadScene(scenePath)), scene_(startScene(file_, seed)), seed_(seed),
          frameTime_(frameTime) {}

    Scene& scene() { return *scene_; }
    Input& input() { return *scene_->system<Input>(); }
    long played() const { return played_; }
    const RunTally& tally() const { return tally_; }

    void frame() {
        const auto begin = std::chrono::steady_clock::now();
        runFrame(*scene_, *file_, frameTime_);
        stats_.add(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
        ++played_;
        tally_.observe(*scene_, static_cast<float>(static_cast<double>(played_) * frameTime_));
    }

    // The hash after this frame, printed when it is one of every `every`.
    std::uint64_t hash(std::optional<std::uint32_t> every, std::ostream& out) {
        const std::uint64_t h = hashScene(*scene_);
        if (every && played_ % *every == 0)
            out << nlohmann::json{{"frame", played_}, {"hash", hashText(h)}}.dump() << '\n';
        return h;
    }
    bool hashDue(std::optional<std::uint32_t> every) const { return every && played_ % *every == 0; }

    nlohmann::json summary() const {
        long active = 0;
        for (const GameObject* o : scene_->objects())
            active += o->activeInHierarchy() ? 1 : 0;
        nlohmann::json s = {{"mode", "headless"},
                            {"scene", file_->file},
                            {"seed", seed_},
                            {"frames", played_},
                            {"frameTime", floatToJson(frameTime_)},
                            {"gameTime", floatToJson(scene_->time())},
                            {"physicsSteps", scene_->clock().physicsSteps},
                            {"objects", scene_->objects().size()},
                            {"activeObjects", active},
                            {"restarts", scene_->reloadCount()}};
        s.update(runFields(tally_));
        s["frameMicrosMedian"] = std::round(stats_.median() * 10) / 10;
        s["frameMicrosP99"] = std::round(stats_.p99() * 10) / 10;
        if (GameObject* player = scene_->find("Player"))
            s["playerPosition"] = FieldCodec<glm::vec3>::write(player->transform().position());
        return s;
    }

private:
    std::shared_ptr<const SceneFile> file_;
    std::unique_ptr<Scene> scene_;
    std::uint32_t seed_;
    float frameTime_;
    FrameStats stats_;
    RunTally tally_;
    long played_ = 0;
};

// Plays one seed with the bot; returns its tally and writes its summary line's fields into `summary`.
RunTally playOne(const HeadlessOptions& options, std::uint32_t seed, nlohmann::json& summary,
                 std::ostream& out) {
    HeadlessGame game(options.scene, seed, options.frameTime);
    Bot bot(options.bot, seed, options.frameTime);
    std::optional<replay::ReplayWriter> writer;
    std::optional<std::uint32_t> hashEvery = options.hashEvery;
    if (!options.record.empty()) {
        if (!hashEvery) hashEvery = kHashEvery;
        writer.emplace(options.record, replay::RecordingHeader{seed, options.frameTime, *hashEvery,
                                                               std::filesystem::absolute(options.scene)});
    }
    const long frames = framesFor(options.seconds, options.frameTime);
    while (game.played() < frames && !game.tally().won) {
        bot.drive(game.scene());
        if (writer) writer->frame(game.input().feed());
        game.frame();
        if (game.hashDue(hashEvery)) {
            const std::uint64_t h = game.hash(hashEvery, out);
            if (writer) writer->hash(static_cast<std::uint64_t>(game.played()), h);
        }
    }
    summary = game.summary();
    if (hashEvery) {
        const std::uint64_t h = hashScene(game.scene());
        summary["hash"] = hashText(h);
        if (writer) {
            writer->finish(static_cast<std::uint64_t>(game.played()), h);
            summary["record"] = options.record.string();
        }
    }
#ifdef HEXGUN_WITH_SDL
    if (!options.screenshot.empty()) {
        sdl::saveScreenshot(game.scene(), options.screenshot);
        summary["screenshot"] = options.screenshot.string();
    }
#endif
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
        const long asked = framesFor(options.seconds, header.frameTime);
        if (asked > frames)
            throw replay::ReplayError(options.replay.string() + ": --seconds asks for " +
                                      std::to_string(asked) + " frames; the recording holds " +
                                      std::to_string(frames));
        frames = asked;
    }
    const std::optional<std::uint32_t> hashEvery = options.hashEvery.value_or(header.hashEvery);
    HeadlessGame game(header.scene, header.seed, header.frameTime);
    while (game.played() < frames) {
        const Input::Feed feed = reader.nextFrame();
        game.input().restore(feed);
        for (const Input::Feed::Press& press : feed.presses)
            pressRecorded(game.scene(), reader, game.played() + 1, press);
        game.frame();
        const auto recorded = reader.hashAfter(static_cast<std::uint64_t>(game.played()));
        if (!recorded && !game.hashDue(hashEvery)) continue;
        const std::uint64_t h = game.hash(hashEvery, out);
        if (recorded && *recorded != h) parted(reader, game.played(), h, *recorded);
    }
    const std::uint64_t h = hashScene(game.scene());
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
        out << line.dump() << '\n';
    }
    if (options.runs > 1) out << balanceReport(runs).dump() << '\n';
}

} // namespace hex
