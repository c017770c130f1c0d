#pragma once
// One game played without a window, frame by frame, by whoever feeds its Input (the bot, a
// recording): the scene, each frame timed into constant-memory statistics, what the run did
// (RunTally), its heap allocations per steady frame, its state hash and the summary line of
// `hexgun headless`.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/FrameStats.h"
#include "app/RunTally.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/serial/SceneLoader.h"

namespace hex {

class HeadlessGame {
public:
    // Throws SceneError for a bad scene.
    HeadlessGame(const std::filesystem::path& scenePath, std::uint32_t seed, float frameTime);

    Scene& scene() { return *scene_; }
    Input& input() { return *scene_->system<Input>(); }
    long played() const { return played_; }
    // Game seconds the frames played so far make (frames × frame time, free of float drift).
    float elapsed() const { return static_cast<float>(static_cast<double>(played_) * frameTime_); }
    const RunTally& tally() const { return tally_; }

    void frame();
    // Whether the frames played so far are a whole number of `every` (never for 0).
    bool hashDue(std::uint32_t every) const { return every && played_ % every == 0; }
    // Prints {"frame":N,"hash":"..."} for the frames played so far and returns the hash.
    std::uint64_t printHash(std::ostream& out);
    nlohmann::json summary() const;

private:
    std::shared_ptr<const SceneFile> file_;
    std::unique_ptr<Scene> scene_;
    std::uint32_t seed_;
    float frameTime_;
    FrameStats stats_;
    RunTally tally_;
    long played_ = 0;
    // Heap allocations of the frames that begin after the warm-up (steady play).
    long steadyFrames_ = 0;
    long steadyAllocations_ = 0;
};

} // namespace hex
