// The spawn markers: EnemyBirth spawns once at each of its children before its first frame;
// EnemyPoint streams one spawn per 0.2 s of real time from before its first frame, at any time
// scale, and stops after 2000. Each marker takes empty "Thing" copies from a pool of its own.
#include <cmath>

#include <gtest/gtest.h>

#include "foundation/ObjPoolNew.h"
#include "tests/support/GameScene.h"
#include "tests/support/SceneErrorOf.h"

namespace hex::test {
namespace {

using nlohmann::json;

// Real-time frames that divide the marker's 0.2 s period: four frames a spawn.
constexpr float kFrame = 0.05f;

// The pool starts with no copies, so a child under /Pool exists only because a marker asked for
// it. A dry pool left at its default growth makes one copy for each spawn, which lets the tests
// read the number of children as the number of spawns.
json markerScene(const json& marker) {
    return {
        {"settings", {{"physicsStep", kFrame}}},
        {"objects",
         {{{"name", "Pool"},
           {"components", {{{"type", "ObjPoolNew"}, {"objectToPool", "thing.json"}, {"startAmount", 0}}}}},
          marker}}};
}

struct Markers : ::testing::Test {
    GameScene game;

    void SetUp() override { game.dir.write("thing.json", R"({"name": "Thing"})"); }
    // Every copy the pool made stays out (nothing returns them): copies are spawns.
    int spawned() const { return static_cast<int>(game.object("/Pool").transform().children().size()); }
    // The index follows the order in which the children hang under the pool, and it is not range
    // checked. Tests therefore use ASSERT on spawned() before they ask for a copy.
    const Transform& copy(int i) const {
        return *game.object("/Pool").transform().children()[static_cast<std::size_t>(i)];
    }
};

json birthMarker(const json& children) {
    return {{"name", "Birth"},
            {"components", {{{"type", "EnemyBirth"}, {"pool", "/Pool"}}}},
            {"children", children}};
}

TEST_F(Markers, ABirthMarkerWithoutChildrenSpawnsNothing) {
    game.start(markerScene(birthMarker(json::array())));
    game.frames(3, kFrame);
    EXPECT_EQ(spawned(), 0);
}

TEST_F(Markers, ABirthMarkerSpawnsOnceAtEachChildWithItsPlaceAndTurn) {
    const json children = {{{"name", "A"}, {"position", {1, 2}}, {"rotation", 30}},
                           {{"name", "B"}, {"position", {-3, 0}}, {"rotation", 0}},
                           {{"name", "C"}, {"position", {0, 5}}, {"rotation", -90}}};
    json marker = birthMarker(children);
    marker["position"] = {10, 0}; // the children's places are world places
    game.start(markerScene(marker));
    game.frames(1, kFrame);
    ASSERT_EQ(spawned(), 3);
    // Each expected place is the marker's (10, 0) plus the child's own position: A gives 10 + 1 =
    // 11 and 0 + 2 = 2, B gives 10 - 3 = 7. A marker left at the origin could not tell local
    // places from world places.
    const glm::vec3 at[] = {{11, 2, 0}, {7, 0, 0}, {10, 5, 0}};
    const float turn[] = {30.0f, 0.0f, -90.0f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(glm::distance(copy(i).position(), at[i]), 0.0f, 1e-5f);
        // The turn is read back from the copy's right axis: a turn of 30 degrees makes it about
        // (0.87, 0.5), and atan2 gives 30 again. The result lies between -180 and 180, so -90
        // comes back with its sign.
        const glm::vec3 right = copy(i).right();
        EXPECT_NEAR(glm::degrees(std::atan2(right.y, right.x)), turn[i], 1e-3f);
    }

    game.frames(5, kFrame);
    GameObject& birth = game.object("/Birth");
    birth.SetActive(false);
    birth.SetActive(true);
    game.frames(5, kFrame);
    EXPECT_EQ(spawned(), 3) << "once per object, not per activation";
}

json pointMarker() {
    return {{"name", "Point"},
            {"position", {4, 1}},
            {"rotation", 45},
            {"components", {{{"type", "EnemyPoint"}, {"pool", "/Pool"}}}}};
}

TEST_F(Markers, AStreamMarkerSpawnsBeforeItsFirstFrameAtItsOwnPlace) {
    game.start(markerScene(pointMarker()));
    game.frames(1, kFrame);
    ASSERT_EQ(spawned(), 1) << "no wait before the first spawn";
    EXPECT_NEAR(glm::distance(copy(0).position(), glm::vec3(4, 1, 0)), 0.0f, 1e-5f);
    const glm::vec3 right = copy(0).right();
    EXPECT_NEAR(glm::degrees(std::atan2(right.y, right.x)), 45.0f, 1e-3f);
}

struct StreamCase {
    const char* name;
    float timeScale;
};

class Stream : public Markers, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(Stream, FiveSpawnsPerRealSecond) {
    game.start(markerScene(pointMarker()));
    // The scale is set before the first frame, so the whole stream runs under it. At scale 0 game
    // time stands still, and spawns can then come from real time only.
    game.scene->setTimeScale(GetParam().timeScale);
    game.frames(1, kFrame);
    ASSERT_EQ(spawned(), 1);
    for (int second = 1; second <= 3; ++second) {
        // Twenty frames of 0.05 s are one real second, which holds five periods of 0.2 s. The
        // spawn made before the first frame is counted apart, so the totals are 6, 11 and 16.
        game.frames(20, kFrame);
        EXPECT_EQ(spawned(), 1 + 5 * second) << "after " << second << " real s";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Stream,
                         ::testing::Values(StreamCase{"TimeScaleOne", 1.0f},
                                           StreamCase{"TimeScaleZero", 0.0f},
                                           StreamCase{"TimeScaleHalf", 0.5f}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Markers, AStreamMarkerStopsAfterTwoThousandSpawns) {
    game.start(markerScene(pointMarker()));
    game.frames(1, kFrame);
    // One spawn is already out, and the other 1999 take four frames each, 7996 frames in all. The
    // 40 frames after that span 2 s, enough for ten more spawns if the stream went on.
    game.frames(4 * 1999, kFrame);
    EXPECT_EQ(spawned(), 2000);
    game.frames(40, kFrame);
    EXPECT_EQ(spawned(), 2000) << "the stream has ended";
}

TEST_F(Markers, AMarkerWithoutAPoolIsASceneError) {
    json marker = pointMarker();
    marker["components"][0].erase("pool");
    // Loading and the first frame both run inside the lambda, so the test accepts the error from
    // either of them.
    const std::string what = sceneErrorOf([&] {
        game.start(markerScene(marker));
        game.frames(1, kFrame);
    });
    EXPECT_NE(what.find("/Point: EnemyPoint.pool"), std::string::npos) << what;
}

} // namespace
} // namespace hex::test
