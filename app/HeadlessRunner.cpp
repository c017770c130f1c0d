#include "app/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BotReport.h"
#include "app/GameSetup.h"
#include "app/RunTally.h"
#include "platform/alloc/AllocationCounter.h"
#include "platform/serial/Codecs.h"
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

// Plays one seed; returns its tally and writes its summary line's fields into `summary`.
RunTally playOne(const HeadlessOptions& options, std::uint32_t seed, nlohmann::json& summary) {
    SceneLoader loader(gameTypes());
    auto file = loader.loadScene(options.scene);
    auto scene = startScene(file, seed);
    Bot bot(options.bot, seed, options.frameTime);
    RunTally tally;

    const auto frames = static_cast<long>(std::ceil(options.seconds / options.frameTime - 1e-6));
    std::vector<double> frameMicros;
    frameMicros.reserve(static_cast<std::size_t>(std::max(frames, 0L)));
    long played = 0;
    std::size_t nextShot = 0;
    nlohmann::json shots = nlohmann::json::array();
    // Heap allocations of the frames that begin after the first 20 s of game time (steady play).
    constexpr float kAllocationWarmUp = 20.0f;
    long steadyFrames = 0, steadyAllocations = 0;
    while (played < frames && !tally.won) {
        bot.drive(*scene);
        const bool steady = scene->time() >= kAllocationWarmUp;
        const long allocationsBefore = heapAllocations();
        const auto begin = std::chrono::steady_clock::now();
        runFrame(*scene, *file, options.frameTime);
        if (steady) {
            steadyAllocations += heapAllocations() - allocationsBefore;
            ++steadyFrames;
        }
        frameMicros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
        ++played;
        const auto elapsed = static_cast<float>(static_cast<double>(played) * options.frameTime);
        tally.observe(*scene, elapsed);
        for (; nextShot < options.screenshotAt.size() && options.screenshotAt[nextShot] <= elapsed;
             ++nextShot)
            shots.push_back(
                takeShot(*scene, timedShotPath(options.screenshot, options.screenshotAt[nextShot])));
    }
    std::sort(frameMicros.begin(), frameMicros.end());
    const double median = frameMicros.empty() ? 0.0 : frameMicros[frameMicros.size() / 2];
    const double p99 = frameMicros.empty() ? 0.0 : frameMicros[frameMicros.size() * 99 / 100];
    long active = 0;
    for (const GameObject* o : scene->objects())
        active += o->activeInHierarchy() ? 1 : 0;
    summary = {{"mode", "headless"},
               {"scene", file->file},
               {"seed", seed},
               {"frames", played},
               {"frameTime", floatToJson(options.frameTime)},
               {"gameTime", floatToJson(scene->time())},
               {"physicsSteps", scene->clock().physicsSteps},
               {"objects", scene->objects().size()},
               {"activeObjects", active},
               {"restarts", scene->reloadCount()}};
    summary.update(runFields(tally));
    summary["frameMicrosMedian"] = std::round(median * 10) / 10;
    summary["frameMicrosP99"] = std::round(p99 * 10) / 10;
    summary["allocationsPerFrame"] =
        steadyFrames
            ? nlohmann::json(static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames))
            : nlohmann::json(nullptr);
    if (GameObject* player = scene->find("Player"))
        summary["playerPosition"] = FieldCodec<glm::vec3>::write(player->transform().position());
    if (!options.screenshotAt.empty())
        summary["screenshots"] = shots; // the times past a run that ended early are missing
    else if (!options.screenshot.empty())
        summary["screenshot"] = takeShot(*scene, options.screenshot);
    return tally;
}

} // namespace

std::filesystem::path timedShotPath(const std::filesystem::path& base, float seconds) {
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
    std::vector<SeededRun> runs;
    for (std::uint32_t i = 0; i < options.runs; ++i) {
        const std::uint32_t seed = options.seed + i; // wraps past the top, as seeds may
        nlohmann::json line;
        runs.push_back({seed, playOne(options, seed, line)});
        out << line.dump() << '\n';
    }
    if (options.runs > 1) out << balanceReport(runs).dump() << '\n';
}

} // namespace hex
