// The box placer: each size's boxes on distinct points drawn from its own list, at the point's
// position and rotation, every point of a list reachable by the draw; and the counts the loader
// refuses (more boxes than points, boxes without a template).
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/serial/SceneError.h"
#include "tests/support/GameScene.h"
#include "tests/support/SceneErrorOf.h"

namespace hex::test {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Every point sits at y = 1, so x alone tells the points apart and each test can identify a box by
// its x. The rotation is in degrees: 90 on S2 is what later turns a box's up axis to -x.
json point(const std::string& name, float x, float rotation = 0.0f) {
    return {{"name", name}, {"position", {x, 1}}, {"rotation", rotation}};
}

// No count is set here, so a test states the counts it needs through fields. The lists hold three,
// two and one points, which gives each size a different limit.
json placer(const json& fields) {
    json creator = {{"type", "BoxCreator"},
                    {"boxS", "small.json"},
                    {"boxM", "medium.json"},
                    {"boxL", "large.json"},
                    {"PointS", {"/S1", "/S2", "/S3"}},
                    {"PointM", {"/M1", "/M2"}},
                    {"PointL", {"/L1"}}};
    // A merge patch replaces an array whole and deletes a key whose new value is null. {"PointM",
    // []} therefore leaves no medium point at all, and {"boxM", null} makes the placer read as if
    // boxM had never been written.
    creator.merge_patch(fields);
    return {{"name", "Boxes"}, {"components", {creator}}};
}

// Builds, starts and steps the scene in its constructor, so placed() can be read straight away.
// The template files are written before the load because the placer refers to them by file name.
struct PlacerScene {
    GameScene game;
    explicit PlacerScene(const json& fields, std::uint32_t seed = 1) {
        game.dir.write("small.json", R"({"name": "SmallBox"})");
        game.dir.write("medium.json", R"({"name": "MediumBox"})");
        game.dir.write("large.json", R"({"name": "LargeBox"})");
        json objects = {placer(fields),  point("S1", 10), point("S2", 20, 90), point("S3", 30),
                        point("M1", 40), point("M2", 50), point("L1", 60)};
        game.file = game.load({{"objects", objects}});
        game.scene = startScene(game.file, seed);
        game.frames(1, 0.02f);
    }
    // Box name → x of each box placed.
    std::map<std::string, std::vector<float>> placed() const {
        // The placer's own object is called "Boxes", which also contains "Box", hence the second
        // half of the filter. Only roots are looked at, so a box given a parent would be missing
        // from the result.
        std::map<std::string, std::vector<float>> at;
        for (GameObject* root : game.scene->roots())
            if (root->name().find("Box") != std::string::npos && root->name() != "Boxes")
                at[root->name()].push_back(root->transform().position().x);
        return at;
    }
};

// Each seed gets a fresh scene. Within one seed the two boxes must differ; over the twenty seeds
// the union of used points must reach all three, which shows that no point is left out of the
// draw.
TEST(BoxPlacer, TwoSmallBoxesOfThreePointsLandOnTwoDistinctPointsAndLeaveOneEmpty) {
    std::set<float> everUsed;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        PlacerScene s(json{{"CountS", 2}}, seed);
        // If no small box was placed, operator[] yields an empty list, and the size assertion
        // stops the test before xs[0] is read.
        const std::vector<float> xs = s.placed()["SmallBox"];
        ASSERT_EQ(xs.size(), 2u);
        EXPECT_NE(xs[0], xs[1]) << "no point takes two boxes (seed " << seed << ")";
        for (float x : xs) {
            EXPECT_TRUE(x == 10.0f || x == 20.0f || x == 30.0f) << x;
            everUsed.insert(x);
        }
    }
    EXPECT_EQ(everUsed.size(), 3u) << "every point is drawn for some seed";
}

// CountS 3 equals the length of PointS, the largest count allowed, so all three points must be
// filled. One medium box has two points to choose from, so either 40 or 50 is right.
TEST(BoxPlacer, EachSizeTakesItsOwnTemplateAndPointsUpToAFullList) {
    PlacerScene s(json{{"CountS", 3}, {"CountM", 1}, {"CountL", 1}});
    auto placed = s.placed();
    std::vector<float> small = placed["SmallBox"];
    // Which box comes first depends on the draw, so the positions are sorted before the
    // comparison.
    std::sort(small.begin(), small.end());
    EXPECT_EQ(small, (std::vector<float>{10, 20, 30}));
    ASSERT_EQ(placed["MediumBox"].size(), 1u);
    EXPECT_TRUE(placed["MediumBox"][0] == 40.0f || placed["MediumBox"][0] == 50.0f);
    EXPECT_EQ(placed["LargeBox"], (std::vector<float>{60}));
}

TEST(BoxPlacer, ABoxTakesItsPointsRotationAndHasNoParent) {
    // Three boxes on three points fill S2 whatever the draw gives, so the search for x = 20 does
    // not depend on the seed.
    PlacerScene s(json{{"CountS", 3}});
    for (GameObject* root : s.game.scene->roots()) {
        if (root->name() != "SmallBox" || root->transform().position().x != 20.0f) continue;
        EXPECT_EQ(root->transform().parent(), nullptr);
        // Turning (0, 1, 0) by 90 degrees about z gives (-1, 0, 0), so x is close to -1; an
        // unturned box would give 0.
        const glm::vec3 up = root->transform().rotation() * glm::vec3(0, 1, 0);
        EXPECT_NEAR(up.x, -1.0f, 1e-6f) << "turned 90 degrees like its point";
        return;
    }
    FAIL() << "no box on the turned point";
}

// One scene the loader must refuse: fields is patched over the default placer, and each string in
// says must occur in the error text.
struct PlacerRefusal {
    const char* name;
    json fields;
    std::vector<std::string> says;
};

class PlacerRefusals : public ::testing::TestWithParam<PlacerRefusal> {};

// No frame is run here: the refusal has to come from the load itself, before anything is placed.
TEST_P(PlacerRefusals, TheLoaderNamesTheCountOrTemplate) {
    const PlacerRefusal& c = GetParam();
    GameScene game;
    game.dir.write("small.json", R"({"name": "SmallBox"})");
    game.dir.write("medium.json", R"({"name": "MediumBox"})");
    game.dir.write("large.json", R"({"name": "LargeBox"})");
    const json objects = {placer(c.fields), point("S1", 10), point("S2", 20), point("S3", 30),
                          point("M1", 40),  point("M2", 50), point("L1", 60)};
    const std::string what = sceneErrorOf([&] { game.load({{"objects", objects}}); });
    for (const std::string& part : c.says)
        EXPECT_THAT(what, HasSubstr(part));
}

// Each count case breaks a limit of the default lists, such as 4 boxes against the 3 entries of
// PointS. The case without points replaces the list, and the last one deletes the template key
// while a count still asks for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacerRefusals,
    ::testing::Values(
        PlacerRefusal{"MoreSmallBoxesThanPoints",
                      {{"CountS", 4}},
                      {"game.json: /Boxes: BoxCreator.CountS", "4 boxes but PointS holds only 3"}},
        PlacerRefusal{
            "MoreLargeBoxesThanPoints", {{"CountL", 2}}, {"BoxCreator.CountL", "PointL holds only 1"}},
        PlacerRefusal{"BoxesWithNoPoints",
                      {{"CountM", 1}, {"PointM", json::array()}},
                      {"BoxCreator.CountM", "holds only 0"}},
        PlacerRefusal{"ANegativeCount", {{"CountS", -1}}, {"BoxCreator.CountS", "expected 0 or more"}},
        PlacerRefusal{"BoxesWithoutATemplate",
                      {{"CountM", 1}, {"boxM", nullptr}},
                      {"BoxCreator.boxM", "CountM places 1"}}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace hex::test
