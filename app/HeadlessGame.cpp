#include "app/HeadlessGame.h"

#include <chrono>
#include <cmath>
#include <ostream>

#include "app/BotReport.h"
#include "app/GameSetup.h"
#include "platform/alloc/AllocationCounter.h"
#include "platform/serial/Codecs.h"
#include "platform/serial/StateHash.h"

namespace hex {

namespace {

// Pools fill and caches warm in the first seconds; what a frame allocates after that is a leak
// of speed the summary shows.
constexpr float kAllocationWarmUp = 20.0f;

} // namespace

// The scene is loaded by its absolute path, the one a recording names: the paths the scene's
// fields hold are resolved against it and hashed with the state, so a run started with a relative
// --scene must hash as its replay will.
HeadlessGame::HeadlessGame(const std::filesystem::path& scenePath, std::uint32_t seed, float frameTime)
    : file_(SceneLoader(gameTypes()).loadScene(std::filesystem::absolute(scenePath))),
      scene_(startScene(file_, seed)), seed_(seed), frameTime_(frameTime) {
}

void HeadlessGame::frame() {
    const bool steady = scene_->time() >= kAllocationWarmUp;
    const long allocationsBefore = heapAllocations();
    const auto begin = std::chrono::steady_clock::now();
    runFrame(*scene_, *file_, frameTime_);
    stats_.add(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
    if (steady) {
        steadyAllocations_ += heapAllocations() - allocationsBefore;
        ++steadyFrames_;
    }
    ++played_;
    tally_.observe(*scene_, elapsed());
}

std::uint64_t HeadlessGame::printHash(std::ostream& out) {
    const std::uint64_t h = hashScene(*scene_);
    out << nlohmann::json{{"frame", played_}, {"hash", hashText(h)}}.dump() << '\n';
    return h;
}

nlohmann::json HeadlessGame::summary() const {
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
    s["allocationsPerFrame"] =
        steadyFrames_
            ? nlohmann::json(static_cast<double>(steadyAllocations_) / static_cast<double>(steadyFrames_))
            : nlohmann::json(nullptr);
    if (GameObject* player = scene_->find("Player"))
        s["playerPosition"] = FieldCodec<glm::vec3>::write(player->transform().position());
    return s;
}

} // namespace hex
