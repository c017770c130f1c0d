// The wave spawner: the proximity check (only points closer than 60 to the witch, each once, from
// its own group's pool, first after 1 s and then every 3 s), the ring wave (candidates strictly
// between 60 and 80, the attempt count and its growth every 200 s, one attempt fewer than the
// candidates when they run short, the first wave at 60 s and then every 10 s), both standing
// still at time scale 0, and the scenes it refuses. Frames of 1/64 s, which a float sums exactly.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/ObjPoolNew.h"
#include "runflow/EnemyShuaxinLuoji.h"
#include "tests/support/GameScene.h"

namespace hex::test {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Writes a scene with the witch, ten point groups with a pool each and a set of wave points, then
// runs it frame by frame and counts the active copies under the pools. A test fills groups, waves
// and spawnerFields first, because start() turns them into the scene once. The timing tests let
// the spawner's own schedule run; the tests of wave size call Shuaguai directly and shift its
// start time instead of waiting. Wave enemies come out of group 1's pool, so tests of waves leave
// group 1 without points when they count there.
constexpr float kFrame = 1.0f / 64.0f;
constexpr int kPerSecond = 64;

// Gives the two-digit suffix of the spawner's fields: 7 becomes "07" for p07, and 10 stays "10"
// for pool10.
std::string two(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// Depth is kept too, since the range check measures in all three dimensions.
json at(glm::vec3 p) {
    return json::array({p.x, p.y, p.z});
}

// The witch at the origin; ten groups "/Groups/G01".. with the given points, each group's enemies
// from its pool "/Pool01"..; wave points under "/Waves".
struct SpawnerRig {
    // Index 0 is group 1, so groups[2] goes with "/Groups/G03" and "/Pool03". The outer size has
    // to stay 10 because start() reads all ten.
    std::vector<std::vector<glm::vec3>> groups = std::vector<std::vector<glm::vec3>>(10);
    std::vector<glm::vec3> waves;
    json spawnerFields = json::object(); // merged over the rig's own
    GameScene game;

    // Loads the scene but steps no frame. A scene the spawner refuses throws SceneError out of
    // here.
    Scene& start() {
        game.dir.write("foe.json", R"({"name": "Foe"})");
        json objects = json::array();
        objects.push_back({{"name", "Player"}});
        json spawner = {{"type", "EnemyShuaxinLuoji"}};
        json groupObjects = json::array();
        for (int g = 1; g <= 10; ++g) {
            objects.push_back({{"name", "Pool" + two(g)},
                               {"components", {{{"type", "ObjPoolNew"}, {"objectToPool", "foe.json"}}}}});
            // Points are named by their place in the list, so a test can tell which one is left
            // over by a name such as "Point1".
            json points = json::array();
            for (std::size_t i = 0; i < groups[g - 1].size(); ++i)
                points.push_back({{"name", "Point" + std::to_string(i)}, {"position", at(groups[g - 1][i])}});
            groupObjects.push_back({{"name", "G" + two(g)}, {"children", points}});
            spawner["p" + two(g)] = "/Groups/G" + two(g);
            spawner["pool" + two(g)] = "/Pool" + two(g);
        }
        objects.push_back({{"name", "Groups"}, {"children", groupObjects}});
        json wavePoints = json::array();
        for (std::size_t i = 0; i < waves.size(); ++i)
            wavePoints.push_back({{"name", "Wave" + std::to_string(i)}, {"position", at(waves[i])}});
        objects.push_back({{"name", "Waves"}, {"children", wavePoints}});
        spawner["shuaguaiP"] = "/Waves";
        // The spawner wants as many entries here as shuaguaiP has children and accepts them unset,
        // so the rig writes one null for each wave point.
        spawner["shuaguaiPoint"] = json::array();
        for (std::size_t i = 0; i < waves.size(); ++i)
            spawner["shuaguaiPoint"].push_back(nullptr);
        // Merged last so that a test's fields win. A null value removes the field, which is how a
        // test leaves one unset, and an array replaces the rig's array whole.
        spawner.merge_patch(spawnerFields);
        objects.push_back({{"name", "Spawner"}, {"components", {spawner}}});
        return game.start({{"objects", objects}});
    }

    EnemyShuaxinLuoji& spawner() { return *game.object("/Spawner").GetComponent<EnemyShuaxinLuoji>(); }
    void frames(int count) { game.frames(count, kFrame); }
    void seconds(int s) { frames(s * kPerSecond); }

    // The enemies out of group g's pool (1-based), where they stand.
    std::vector<glm::vec3> spawned(int g) {
        // Copies are children of their pool's object, and one that has been returned is inactive,
        // so only active children count as enemies in the scene.
        std::vector<glm::vec3> out;
        for (Transform* child : game.object("/Pool" + two(g)).transform().children())
            if (child->gameObject().activeSelf()) out.push_back(child->position());
        return out;
    }
    int spawnedCount(int g) { return static_cast<int>(spawned(g).size()); }
    int spawnedAll() {
        int n = 0;
        for (int g = 1; g <= 10; ++g)
            n += spawnedCount(g);
        return n;
    }
    // Back to the pool, so the next wave's spawns can be told apart.
    void recall(int g) {
        ObjPoolNew& pool = *game.object("/Pool" + two(g)).GetComponent<ObjPoolNew>();
        // The copies are collected first and returned in a second loop, because ReturnObject may
        // change the child list that the first loop is walking.
        std::vector<GameObject*> out;
        for (Transform* child : game.object("/Pool" + two(g)).transform().children())
            if (child->gameObject().activeSelf()) out.push_back(&child->gameObject());
        for (GameObject* o : out)
            pool.ReturnObject(*o);
    }
};

// --- The proximity check ---------------------------------------------------------------------

struct RangeCase {
    const char* name;
    glm::vec3 point;
    bool spawns;
};

class ProximityRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ProximityRange, OnlyPointsCloserThanSixtySpawn) {
    SpawnerRig rig;
    rig.groups[0] = {GetParam().point};
    rig.start();
    rig.seconds(20); // six checks
    // A point leaves its list when it spawns, so the enemy count and the list's size are
    // opposites: 1 and 0 in range, 0 and 1 out of range, even after repeated checks.
    EXPECT_EQ(rig.spawnedCount(1), GetParam().spawns ? 1 : 0);
    EXPECT_EQ(rig.spawner().pointEnemy[0].size(), GetParam().spawns ? 0u : 1u);
}

// The limit is strict and spatial. (36, -48) has length 60 exactly and is refused; (50, 0, 35) is
// only 50 away in the plane but about 61 with depth, so it is refused as well.
INSTANTIATE_TEST_SUITE_P(
    Distances, ProximityRange,
    ::testing::Values(RangeCase{"AtTheWitch", {0.0f, 0.0f, 0.0f}, true},
                      RangeCase{"At59Point9", {59.9f, 0.0f, 0.0f}, true},
                      RangeCase{"AtExactly60", {60.0f, 0.0f, 0.0f}, false},
                      RangeCase{"AtExactly60Diagonally", {36.0f, -48.0f, 0.0f}, false},
                      RangeCase{"BeyondInDepthThoughNearInThePlane", {50.0f, 0.0f, 35.0f}, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Proximity, EveryPointInRangeSpawnsInOneCheckFromItsOwnGroupsPoolAndNeverAgain) {
    SpawnerRig rig;
    rig.groups[2] = {{10.0f, 0.0f, 0.0f}, {-20.0f, 5.0f, 0.0f}, {30.0f, 1.0f, 0.0f}};
    rig.groups[9] = {{5.0f, 5.0f, 0.0f}, {90.0f, 0.0f, 0.0f}};
    rig.start();
    // Two seconds hold just the check at 1 s, as the next comes at 4 s. All four enemies must
    // therefore come from one check.
    rig.seconds(2); // the first check
    EXPECT_EQ(rig.spawnedCount(3), 3);
    EXPECT_EQ(rig.spawnedCount(10), 1);
    EXPECT_EQ(rig.spawnedAll(), 4) << "no other pool gave anything";
    EXPECT_TRUE(rig.spawner().pointEnemy[2].empty());
    ASSERT_EQ(rig.spawner().pointEnemy[9].size(), 1u) << "the far point waits";
    EXPECT_EQ(rig.spawner().pointEnemy[9][0]->name(), "Point1");
    const std::vector<glm::vec3> placed = rig.spawned(3);
    for (const glm::vec3& p : rig.groups[2])
        EXPECT_NE(std::find(placed.begin(), placed.end(), p), placed.end())
            << "an enemy stands on each point";

    // No wave points are set, so any extra enemy in this time could come only from a point being
    // used twice.
    rig.seconds(30);
    EXPECT_EQ(rig.spawnedAll(), 4) << "used points never spawn again";
}

TEST(Proximity, TheFirstCheckComesAfterOneSecondAndThenEveryThree) {
    SpawnerRig rig;
    rig.groups[0] = {{10.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}};
    rig.start();
    // The delays count from this first frame, so it is stepped apart: the check then falls on the
    // 64th frame after it, not on the 64th of the run.
    rig.frames(1); // the spawner's first frame
    rig.frames(kPerSecond - 1);
    EXPECT_EQ(rig.spawnedCount(1), 0) << "just before 1 s";
    rig.frames(1);
    EXPECT_EQ(rig.spawnedCount(1), 1) << "at 1 s";

    rig.game.object("/Player").transform().setPosition({50.0f, 0.0f, 0.0f}); // the far point is in range now
    // From x 50 the point at 100 is 50 away, yet it has to wait for the next check: 191 frames are
    // one short of 3 s, and the 192nd brings it.
    rig.frames(3 * kPerSecond - 1);
    EXPECT_EQ(rig.spawnedCount(1), 1) << "just before 4 s";
    rig.frames(1);
    EXPECT_EQ(rig.spawnedCount(1), 2) << "at 4 s";
}

TEST(Proximity, ThePointListsStartAsTheSceneSetsThemWithTheGroupsChildrenAfter) {
    SpawnerRig rig;
    rig.groups[0] = {{10.0f, 0.0f, 0.0f}};
    rig.groups[1] = {{80.0f, 0.0f, 0.0f}};
    // The preset entry is a point of group 2, so its path shows which of the two came from the
    // scene. One frame is enough to fill the lists and too early for a check to remove anything.
    rig.spawnerFields = {{"pointEnemy01", {"/Groups/G02/Point0"}}};
    rig.start();
    rig.frames(1);
    const std::vector<ObjectRef>& list = rig.spawner().pointEnemy[0];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->path(), "/Groups/G02/Point0");
    EXPECT_EQ(list[1]->path(), "/Groups/G01/Point0");
}

// --- The ring wave ---------------------------------------------------------------------------

// `count` points at distance 70 from the witch, spread round her.
std::vector<glm::vec3> ringOf(int count) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < count; ++i) {
        // Steps of half a radian keep the points apart, which matters because the wave tests tell
        // candidates from each other by position alone. Distance 70 is the middle of the ring.
        const float a = static_cast<float>(i) * 0.5f;
        points.emplace_back(70.0f * std::cos(a), 70.0f * std::sin(a), 0.0f);
    }
    return points;
}

struct WaveCase {
    const char* name;
    int candidates;
    float elapsed; // seconds since the spawner's first frame
    // The largest number of enemies a single wave may bring, which many waves together are
    // expected to reach.
    int attempts;
};

class WaveAttempts : public ::testing::TestWithParam<WaveCase> {};

// Each attempt spawns with chance 10/11 at a candidate it then drops: over many waves the most
// enemies one wave brings is its attempt count, never more, each on a distinct candidate.
TEST_P(WaveAttempts, GrowByOneEveryTwoHundredSecondsAndFallShortOfTooFewCandidates) {
    const WaveCase& c = GetParam();
    SpawnerRig rig;
    rig.waves = ringOf(c.candidates);
    // Never candidates: on the ring's edges and well inside it.
    rig.waves.insert(rig.waves.end(), {{60.0f, 0.0f, 0.0f}, {0.0f, -80.0f, 0.0f}, {10.0f, 0.0f, 0.0f}});
    rig.start();
    rig.frames(1);
    EnemyShuaxinLuoji& spawner = rig.spawner();
    // Set after the first frame, because that frame sets t itself. Moving t back makes the spawner
    // believe that elapsed seconds have passed, and as no frame runs in the loop below, all 40
    // waves see the same elapsed time.
    spawner.t = spawner.time() - c.elapsed;
    int most = 0;
    // Even seven attempts all succeed in about half of the waves, as (10/11)^7 is roughly 0.51, so
    // 40 waves missing the full count every time is next to impossible.
    for (int wave = 0; wave < 40; ++wave) {
        spawner.Shuaguai();
        const std::vector<glm::vec3> placed = rig.spawned(1);
        std::set<std::pair<float, float>> distinct;
        for (const glm::vec3& p : placed) {
            const float d = glm::length(p);
            EXPECT_GT(d, 60.0f);
            EXPECT_LT(d, 80.0f);
            distinct.insert({p.x, p.y});
        }
        EXPECT_EQ(distinct.size(), placed.size()) << "one attempt per candidate";
        most = std::max(most, static_cast<int>(placed.size()));
        // Without this the next wave's count would include these enemies, and a candidate used
        // again would look like a duplicate within one wave.
        rig.recall(1);
    }
    EXPECT_EQ(most, c.attempts);
}

// Attempts are 4 plus one for each full 200 s, used as they are if there are at least that many
// candidates and otherwise replaced by candidates minus one. At 599 s that is 4 + 2 = 6 wanted;
// eight candidates would give 6, but five give 4. Four wanted with four candidates stay 4.
INSTANTIATE_TEST_SUITE_P(Waves, WaveAttempts,
                         ::testing::Values(WaveCase{"SixCandidatesInTheFirst200sGiveFour", 6, 0.0f, 4},
                                           WaveCase{"FourCandidatesGiveFour", 4, 100.0f, 4},
                                           WaveCase{"ThreeCandidatesGiveTwo", 3, 100.0f, 2},
                                           WaveCase{"OneCandidateGivesNone", 1, 100.0f, 0},
                                           WaveCase{"NoCandidatesGiveNone", 0, 100.0f, 0},
                                           WaveCase{"JustBefore200sStillFour", 6, 199.75f, 4},
                                           WaveCase{"At200sFive", 6, 200.0f, 5},
                                           WaveCase{"EightCandidatesBetween400And600GiveSix", 8, 450.0f, 6},
                                           WaveCase{"FiveCandidatesBetween400And600GiveFour", 5, 599.0f, 4},
                                           WaveCase{"At600sSeven", 8, 600.0f, 7}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Wave, AWitchFarFromEveryWavePointBringsNothingAndTheWavePointsAreNeverUsedUp) {
    SpawnerRig rig;
    rig.waves = ringOf(6);
    rig.start();
    rig.frames(1);
    // From x 500 even the nearest wave point is at least 430 away, so the wave has no candidates
    // and must end quietly.
    rig.game.object("/Player").transform().setPosition({500.0f, 0.0f, 0.0f});
    rig.spawner().Shuaguai();
    EXPECT_EQ(rig.spawnedCount(1), 0);
    rig.game.object("/Player").transform().setPosition({0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 5; ++i)
        rig.spawner().Shuaguai();
    // Nothing is recalled between the waves, so the copies add up. More than six from six points
    // means that some point served twice: a wave drops a candidate only for itself, while the list
    // keeps all six.
    EXPECT_GT(rig.spawnedCount(1), 6) << "five waves of four attempts bring more than the six points once";
    EXPECT_EQ(rig.spawner().shuaguaiPoint.size(), 6u);
}

TEST(Wave, TheFirstComesSixtySecondsAfterTheFirstFrameThenEveryTen) {
    SpawnerRig rig;
    rig.waves = ringOf(8);
    rig.start();
    rig.frames(1);
    EXPECT_EQ(rig.spawner().t, rig.spawner().time()) << "the waves are measured from the first frame";
    rig.frames(60 * kPerSecond - 1);
    EXPECT_EQ(rig.spawnedCount(1), 0) << "just before 60 s";
    rig.frames(1);
    // Attempts are random, so the size of the first wave is not fixed. The test remembers it and
    // asks only whether the count stays or grows.
    const int first = rig.spawnedCount(1);
    EXPECT_GE(first, 1) << "at 60 s";
    rig.frames(10 * kPerSecond - 1);
    EXPECT_EQ(rig.spawnedCount(1), first) << "just before 70 s";
    rig.frames(1);
    EXPECT_GT(rig.spawnedCount(1), first) << "at 70 s";
}

TEST(Wave, NeitherCallRunsAtTimeScaleZero) {
    SpawnerRig rig;
    rig.groups[0] = {{10.0f, 0.0f, 0.0f}};
    rig.waves = ringOf(8);
    rig.start();
    rig.frames(1);
    rig.game.scene->setTimeScale(0.0f);
    // 90 s of frames would pass both the first check at 1 s and the first wave at 60 s if the
    // schedule ignored the time scale.
    rig.seconds(90);
    EXPECT_EQ(rig.spawnedAll(), 0);
    rig.game.scene->setTimeScale(1.0f);
    // Far too short for the first wave, so the single enemy must come from the group's point.
    rig.seconds(2);
    EXPECT_EQ(rig.spawnedCount(1), 1) << "the check runs again once time moves";
}

// --- Scenes it refuses ----------------------------------------------------------------------

struct RefusedCase {
    const char* name;
    json fields;
    const char* message;
};

class RefusedScene : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedScene, NamesTheFileTheObjectAndTheField) {
    SpawnerRig rig;
    // Three wave points, because the expected messages about entry counts say "has 3 children".
    rig.waves = ringOf(3);
    rig.spawnerFields = GetParam().fields;
    try {
        rig.start();
        FAIL() << "no error";
    } catch (const SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr("game.json: /Spawner: EnemyShuaxinLuoji."));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
}

// A null field is dropped by the merge and so reported as not set. A null inside an array stays,
// which is why the message for pointEnemy04 gives an index.
INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedScene,
    ::testing::Values(
        RefusedCase{"FewerWaveEntriesThanWavePoints",
                    {{"shuaguaiPoint", {nullptr, nullptr}}},
                    "shuaguaiPoint: has 2 entries but shuaguaiP (/Waves) has 3 children"},
        RefusedCase{"MoreWaveEntriesThanWavePoints",
                    {{"shuaguaiPoint", {nullptr, nullptr, nullptr, nullptr}}},
                    "shuaguaiPoint: has 4 entries but shuaguaiP (/Waves) has 3 children"},
        RefusedCase{"NoWaveParent", {{"shuaguaiP", nullptr}}, "shuaguaiP is not set"},
        RefusedCase{"NoGroupParent", {{"p07", nullptr}}, "p07 is not set"},
        RefusedCase{"NoGroupPool", {{"pool10", nullptr}}, "pool10 is not set"},
        RefusedCase{"AnUnsetPointInAList", {{"pointEnemy04", {nullptr}}}, "pointEnemy04[0] is not set"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RefusedScene, AWitchlessSceneIsNamedBeforeTheFirstCheck) {
    SpawnerRig rig;
    rig.start();
    // The witch is switched off, not removed: the spawner accepts only an active "Player". Loading
    // has already succeeded, so the error comes from the first frame, long before the check at 1 s
    // would need her.
    rig.game.object("/Player").SetActive(false);
    try {
        rig.frames(1);
        FAIL() << "no error";
    } catch (const SceneError& e) {
        EXPECT_THAT(
            e.what(),
            HasSubstr("game.json: /Spawner: EnemyShuaxinLuoji.player: needs an active object \"Player\""));
    }
}

} // namespace
} // namespace hex::test
