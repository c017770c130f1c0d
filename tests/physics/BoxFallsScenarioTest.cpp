// The shipped scenario of a dynamic box falling onto a Tiled floor, run through the real program:
// the dumps of its position show it fall and come to rest on the floor's top (y = 2).
#include <gtest/gtest.h>

#include "tests/support/Program.h"

namespace hex::test {
namespace {

TEST(BoxFallsOnFloorScenario, TheBoxFallsAndComesToRestOnTheTiles) {
    const ProgramRun r =
        runHexgun(std::string("scenario ") + HEXGUN_SOURCE_DIR + "/scenarios/box_falls_on_floor.json");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto dumps = jsonLines(r.out);
    ASSERT_EQ(dumps.size(), 10u) << r.out;

    std::vector<float> heights;
    for (std::size_t i = 0; i + 1 < dumps.size(); ++i) {
        const auto& p = dumps[i]["values"]["position"];
        EXPECT_EQ(p[0].get<float>(), 4.0f) << "straight down";
        EXPECT_EQ(p[2].get<float>(), 0.0f);
        heights.push_back(p[1].get<float>());
    }
    EXPECT_EQ(heights.front(), 6.0f);
    // Box2D steps velocity, then position: after n steps of dt the drop is g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(heights[2], 6.0f - 9.81f * 0.02f * 0.02f * 20.0f * 21.0f / 2.0f, 1e-3f)
        << "free fall after 20 frames";
    for (std::size_t i = 1; i < heights.size(); ++i)
        EXPECT_LE(heights[i], heights[i - 1] + 1e-3f) << "no bounce, dump " << i;
    const float rest = heights.back();
    EXPECT_NEAR(rest, 2.5f, 0.03f) << "half a box above the floor's top";
    EXPECT_NEAR(heights[heights.size() - 2], rest, 1e-3f) << "already at rest 50 frames earlier";
    const auto& velocity = dumps.back()["values"]["velocity"];
    EXPECT_NEAR(velocity[1].get<float>(), 0.0f, 1e-3f);
}

} // namespace
} // namespace hex::test
