#include "app/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "app/RunTally.h"
#include "platform/serial/Codecs.h"
#ifdef HEXGUN_WITH_SDL
#include "platform/sdl/Screenshot.h"
#endif

namespace hex {

void runHeadless(const HeadlessOptions& options, std::ostream& out) {
#ifndef HEXGUN_WITH_SDL
    if (!options.screenshot.empty())
        throw std::runtime_error("--screenshot needs a build with the SDL backends (HEXGUN_WITH_SDL)");
#endif
    SceneLoader loader(gameTypes());
    auto file = loader.loadScene(options.scene);
    auto scene = startScene(file, options.seed);
    Bot bot(options.bot, options.seed);
    RunTally tally;

    const auto frames = static_cast<long>(std::ceil(options.seconds / options.frameTime - 1e-6));
    std::vector<double> frameMicros;
    frameMicros.reserve(static_cast<std::size_t>(std::max(frames, 0L)));
    for (long i = 0; i < frames; ++i) {
        bot.drive(*scene);
        const auto begin = std::chrono::steady_clock::now();
        runFrame(*scene, *file, options.frameTime);
        frameMicros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
        tally.observe(*scene);
    }
    std::sort(frameMicros.begin(), frameMicros.end());
    const double median = frameMicros.empty() ? 0.0 : frameMicros[frameMicros.size() / 2];
    const double p99 = frameMicros.empty() ? 0.0 : frameMicros[frameMicros.size() * 99 / 100];
    long active = 0;
    for (const GameObject* o : scene->objects())
        active += o->activeInHierarchy() ? 1 : 0;
    nlohmann::json summary{{"mode", "headless"},
                           {"scene", file->file},
                           {"seed", options.seed},
                           {"frames", frames},
                           {"frameTime", floatToJson(options.frameTime)},
                           {"gameTime", floatToJson(scene->time())},
                           {"physicsSteps", scene->clock().physicsSteps},
                           {"objects", scene->objects().size()},
                           {"activeObjects", active},
                           {"restarts", scene->reloadCount()},
                           {"kills", tally.kills},
                           {"hitsTaken", tally.hitsTaken},
                           {"moneyEarned", tally.moneyEarned},
                           {"frameMicrosMedian", std::round(median * 10) / 10},
                           {"frameMicrosP99", std::round(p99 * 10) / 10}};
    if (GameObject* player = scene->find("Player"))
        summary["playerPosition"] = FieldCodec<glm::vec3>::write(player->transform().position());
#ifdef HEXGUN_WITH_SDL
    if (!options.screenshot.empty()) {
        sdl::saveScreenshot(*scene, options.screenshot);
        summary["screenshot"] = options.screenshot.string();
    }
#endif
    out << summary.dump() << '\n';
}

} // namespace hex
