// The headless summary line reports allocationsPerFrame: the heap allocations of the frames that
// begin after the first 20 s of game time (pools filled, lists grown to the fight), per frame,
// counted by the allocator the game links. A run that ends within the warm-up has no such frames
// and reports null rather than a count of nothing.
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"

namespace hex::test {
namespace {

constexpr float kFrame = 0.02f;
constexpr float kWarmUp = 20.0f; // the summary line's warm-up

nlohmann::json summaryOf(float seconds) {
    HeadlessOptions options;
    options.scene = std::filesystem::path(HEXGUN_SOURCE_DIR) / "scene" / "sandbox.json";
    options.frameTime = kFrame;
    options.seconds = seconds;
    std::ostringstream out;
    runHeadless(options, out);
    return nlohmann::json::parse(out.str());
}

TEST(SteadyPlaySummary, CountsTheFramesAfterTheWarmUpAndTheyAllocateNothing) {
    const nlohmann::json line = summaryOf(kWarmUp + 1.0f);
    ASSERT_TRUE(line.contains("allocationsPerFrame")) << line.dump();
    EXPECT_EQ(line["allocationsPerFrame"], 0) << line.dump();
}

TEST(SteadyPlaySummary, ARunWithinTheWarmUpHasNothingToReport) {
    EXPECT_TRUE(summaryOf(kWarmUp)["allocationsPerFrame"].is_null());
}

} // namespace
} // namespace hex::test
