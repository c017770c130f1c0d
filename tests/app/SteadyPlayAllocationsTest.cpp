// Steady play allocates nothing: after the first 20 s of a bot's game (pools filled, lists and
// caches grown to what the fight needs) a frame takes no memory from the heap, in the sandbox as
// shipped and with the witch starting at the arena's gate among the enemies. The headless
// summary line reports the same count as allocationsPerFrame.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Bot.h"
#include "app/GameSetup.h"
#include "app/HeadlessRunner.h"
#include "platform/alloc/AllocationCounter.h"
#include "platform/core/Scene.h"

namespace hex::test {
namespace {

constexpr float kFrame = 0.02f;
constexpr float kWarmUp = 20.0f;    // the warm-up the summary line leaves out too
constexpr float kSteadyPlay = 30.0f;
const std::filesystem::path kSceneDir = std::filesystem::path(HEXGUN_SOURCE_DIR) / "scene";

nlohmann::json sandboxValue() {
    std::ifstream in(kSceneDir / "sandbox.json");
    return nlohmann::json::parse(in);
}

struct StartCase {
    const char* name;
    std::uint32_t seed;
    // Where the witch starts; empty: where the sandbox puts her.
    std::vector<float> witchAt;
};

class SteadyPlay : public ::testing::TestWithParam<StartCase> {};

TEST_P(SteadyPlay, AllocatesNothingPerFrameAfterTheWarmUp) {
    nlohmann::json value = sandboxValue();
    if (!GetParam().witchAt.empty())
        for (auto& object : value["objects"])
            if (object.value("template", "") == "templates/player.json") object["position"] = GetParam().witchAt;
    SceneLoader loader(gameTypes());
    const auto file = loader.loadSceneValue(value, "sandbox.json", kSceneDir);
    auto scene = startScene(file, GetParam().seed);
    Bot bot(BotKind::Play, GetParam().seed, kFrame);

    const int warmFrames = static_cast<int>(kWarmUp / kFrame);
    const int steadyFrames = static_cast<int>(kSteadyPlay / kFrame);
    long allocations = 0;
    std::vector<int> allocatingFrames; // reserved before counting: the test's own list allocates nothing
    allocatingFrames.reserve(static_cast<std::size_t>(steadyFrames));
    for (int frame = 0; frame < warmFrames + steadyFrames; ++frame) {
        bot.drive(*scene);
        const long before = heapAllocations();
        runFrame(*scene, *file, kFrame);
        if (frame < warmFrames) continue;
        const long made = heapAllocations() - before;
        allocations += made;
        if (made > 0) allocatingFrames.push_back(frame);
    }
    std::ostringstream where;
    for (std::size_t i = 0; i < allocatingFrames.size() && i < 10; ++i)
        where << ' ' << allocatingFrames[i];
    EXPECT_EQ(allocations, 0) << "frames that allocated (first ten):" << where.str();
}

INSTANTIATE_TEST_SUITE_P(Sandbox, SteadyPlay,
                         ::testing::Values(StartCase{"AsShipped", 1, {}},
                                           StartCase{"AtTheArenasGate", 2, {52.0f, 3.75f}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SteadyPlaySummary, ReportsAllocationsPerFrameOfTheFramesAfterTheWarmUp) {
    HeadlessOptions options;
    options.scene = kSceneDir / "sandbox.json";
    options.frameTime = kFrame;
    options.seconds = kWarmUp + 1.0f;
    std::ostringstream out;
    runHeadless(options, out);
    const nlohmann::json line = nlohmann::json::parse(out.str());
    ASSERT_TRUE(line.contains("allocationsPerFrame")) << line.dump();
    EXPECT_EQ(line["allocationsPerFrame"], 0) << line.dump();

    options.seconds = kWarmUp; // no frame begins after the warm-up: nothing to report
    std::ostringstream shortRun;
    runHeadless(options, shortRun);
    EXPECT_TRUE(nlohmann::json::parse(shortRun.str())["allocationsPerFrame"].is_null());
}

} // namespace
} // namespace hex::test
