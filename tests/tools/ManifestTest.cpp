#include "Manifest.h"

#include <gtest/gtest.h>

namespace hex::art {
namespace {

// Five 4x3 frames in rows of two: the last row is only half full.
Sheet fiveFrameSheet() {
    Sheet sheet;
    sheet.name = "walker";
    sheet.frameWidth = 4;
    sheet.frameHeight = 3;
    sheet.columns = 2;
    sheet.pivotX = 2;
    sheet.pivotY = 3;
    sheet.points = {{"eye", 3, 1}};
    for (const char* name : {"a", "b", "c", "d", "e"})
        sheet.frames.push_back({name, {}});
    sheet.animations = {{"Run", {1, 2, 4}, 12, true}, {"Boom", {3}, 1, false}};
    return sheet;
}

TEST(ManifestTest, DescribesEachSheet) {
    const nlohmann::json manifest = buildManifest({fiveFrameSheet()});
    const nlohmann::json& walker = manifest.at("sheets").at("walker");
    EXPECT_EQ(walker.at("image"), "walker.png");
    EXPECT_EQ(walker.at("frameWidth"), 4);
    EXPECT_EQ(walker.at("frameHeight"), 3);
    EXPECT_EQ(walker.at("columns"), 2);
    EXPECT_EQ(walker.at("rows"), 3);
    EXPECT_EQ(walker.at("pixelsPerUnit"), 16);
    EXPECT_EQ(walker.at("pivot"), nlohmann::json({2, 3}));
    EXPECT_EQ(walker.at("points").at("eye"), nlohmann::json({3, 1}));
    EXPECT_EQ(walker.at("animations").at("Run"),
              nlohmann::json({{"frames", {1, 2, 4}}, {"fps", 12.0}, {"loop", true}}));
    EXPECT_EQ(walker.at("animations").at("Boom").at("loop"), false);
}

// The rects are what the game cuts the image with, so they must follow the same grid as the PNG.
TEST(ManifestTest, FrameRectsFollowTheGrid) {
    const nlohmann::json frames = buildManifest({fiveFrameSheet()}).at("sheets").at("walker").at("frames");
    const int expected[5][4] = {{0, 0, 4, 3}, {4, 0, 4, 3}, {0, 3, 4, 3}, {4, 3, 4, 3}, {0, 6, 4, 3}};
    ASSERT_EQ(frames.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].at("name"), std::string(1, static_cast<char>('a' + i)));
        EXPECT_EQ(frames[i].at("rect"), nlohmann::json(expected[i]));
    }
}

// The game tries rules in order, so the list must not come out sorted the way JSON objects are.
TEST(ManifestTest, WritesTheControllerWithItsRulesInOrder) {
    Sheet sheet = fiveFrameSheet();
    sheet.defaultState = "Run";
    sheet.rules = {{"Boom", "Boom"}, {"Angry", "Run"}};
    const nlohmann::json walker = buildManifest({sheet}).at("sheets").at("walker");
    EXPECT_EQ(walker.at("controller"), nlohmann::json::parse(R"({"default": "Run", "rules": [
        {"flag": "Boom", "state": "Boom"}, {"flag": "Angry", "state": "Run"}]})"));

    sheet.rules.clear();
    EXPECT_EQ(buildManifest({sheet}).at("sheets").at("walker").at("controller").at("rules"),
              nlohmann::json::array());
    EXPECT_FALSE(buildManifest({fiveFrameSheet()}).at("sheets").at("walker").contains("controller"))
        << "a sheet without a default has no controller";
}

} // namespace
} // namespace hex::art
