// The bundled scene, scene/scene0.json, over its Tiled level: the objects the game looks up by
// name, the wave spawner's ten groups and its ring of wave points, the box candidate points, the
// challenge and climb zones and the turrets a designer places in the level's object layers, and
// the lair: the boss challenge lies behind gates that only the survival challenges open. An edit
// in the editor that loses one of them fails here with its name.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "bosses/BossHealth.h"
#include "foundation/ObjPoolNew.h"
#include "platform/core/Scene.h"
#include "platform/media/Camera.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/serial/SceneLoader.h"
#include "platform/tilemap/Tilemap.h"
#include "progression/BoxCreator.h"
#include "projectiles/Pao.h"
#include "runflow/Challenge.h"
#include "runflow/EnemyShuaxinLuoji.h"

namespace hex::test {
namespace {

const std::string kScene = std::string(HEXGUN_SOURCE_DIR) + "/scene/scene0.json";

// Ring waves come from wave points strictly between these distances from the witch.
constexpr float kRingNear = 60.0f;
constexpr float kRingFar = 80.0f;

// The scene, loaded and started once for the whole file: the checks only read it.
class BundledLevel : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SceneLoader loader(gameTypes());
        file_ = loader.loadScene(kScene);
        scene_ = startScene(file_, 1);
    }
    static void TearDownTestSuite() {
        scene_.reset();
        file_.reset();
    }

    static GameObject* find(const std::string& path) { return scene_->findPath(path); }
    static const Tilemap& level() { return *find("/Level")->GetComponent<Tilemap>(); }
    static std::vector<GameObject*> all() {
        std::vector<GameObject*> out;
        for (GameObject* root : scene_->roots())
            collect(root->transform(), out);
        return out;
    }
    template <class T> static std::vector<T*> every() {
        std::vector<T*> out;
        for (GameObject* o : all())
            if (T* c = o->GetComponent<T>()) out.push_back(c);
        return out;
    }
    // Standing on the ground: the point's cell is free and the cell under it is solid.
    static bool onGround(glm::vec3 p) {
        const glm::ivec2 cell = level().WorldToCell(p);
        return level().GetColliderType(cell) == ColliderType::None &&
               level().GetColliderType(cell - glm::ivec2(0, 1)) != ColliderType::None;
    }
    static bool inFreeCell(glm::vec3 p) {
        return level().GetColliderType(level().WorldToCell(p)) == ColliderType::None;
    }
    static const EnemyShuaxinLuoji& spawner() {
        GameObject* o = find("/WaveSpawner");
        if (!o || !o->GetComponent<EnemyShuaxinLuoji>()) throw std::logic_error("no /WaveSpawner");
        return *o->GetComponent<EnemyShuaxinLuoji>();
    }

    static inline std::shared_ptr<const SceneFile> file_;
    static inline std::unique_ptr<Scene> scene_;

private:
    static void collect(Transform& t, std::vector<GameObject*>& out) {
        out.push_back(&t.gameObject());
        for (Transform* c : t.children())
            collect(*c, out);
    }
};

// Objects found by name: pools the behaviours look up, the witch and the difficulty clock.
struct Named {
    const char* name;
    bool pool;
};
class BundledLevelNames : public BundledLevel, public ::testing::WithParamInterface<Named> {};

TEST_P(BundledLevelNames, TheSceneHoldsTheNamedObject) {
    const std::string path = std::string("/") + GetParam().name;
    GameObject* o = find(path);
    ASSERT_NE(o, nullptr) << "scene0 has no " << path;
    if (GetParam().pool) {
        EXPECT_NE(o->GetComponent<ObjPoolNew>(), nullptr) << path << " is no pool";
    }
}

const Named kNamed[] = {
    {"Enemy01Pool", true},
    {"Enemy02Pool", true},
    {"Enemy03Pool", true},
    {"Enemy04Pool", true},
    {"Enemy05Pool", true},
    {"Enemy06Pool", true},
    {"Enemy07Pool", true},
    {"Enemy08Pool", true},
    {"Enemy09Pool", true},
    {"Enemy10Pool", true},
    {"Enemy11Pool", true},
    {"Enemy12Pool", true},
    {"Enemy03BulletPool", true},
    {"Enemy04BulletPool", true},
    {"Enemy08bulletPool", true},
    {"PoolEnemyDead", true},
    {"PoolBulletVFX", true},
    {"PoolSFX", true},
    {"PaoBulletPool", true},
    {"MagicPool01", true},
    {"MagicPool02", true},
    {"MagicPool03", true},
    {"MtkPool", true},
    {"MtkPool2", true},
    {"PoolPlayerBullet", true},
    {"PoolStompFX", true},
    {"Player", false},
    {"TimeLevel", false},
    {"Level", false},
    {"UI", false},
};
INSTANTIATE_TEST_SUITE_P(Scene0, BundledLevelNames, ::testing::ValuesIn(kNamed),
                         [](const auto& test) { return std::string(test.param.name); });

// Each of the ten spawn groups is an object layer of the level with at least one point, in free
// space, and the spawner reads that layer.
class BundledLevelGroups : public BundledLevel, public ::testing::WithParamInterface<int> {};

TEST_P(BundledLevelGroups, TheGroupIsALayerOfPointsTheSpawnerReads) {
    const int g = GetParam();
    const std::string name = (g < 10 ? "P0" : "P") + std::to_string(g);
    GameObject* layer = find("/Level/" + name);
    ASSERT_NE(layer, nullptr) << "the level has no object layer " << name;
    EXPECT_EQ(spawner().p[static_cast<std::size_t>(g - 1)].get(), layer)
        << "the spawner's p" << name.substr(1);
    ASSERT_FALSE(layer->transform().children().empty()) << name << " has no points";
    for (Transform* point : layer->transform().children())
        EXPECT_TRUE(inFreeCell(point->position())) << point->gameObject().path() << " lies in rock";
}
INSTANTIATE_TEST_SUITE_P(Scene0, BundledLevelGroups, ::testing::Range(1, 11),
                         [](const auto& test) { return "P" + std::to_string(test.param); });

// The ring wave has somewhere to bring enemies wherever the witch walks: the wave points stand on
// the ground, and from each of them (a place the witch can stand) another lies in the ring.
TEST_F(BundledLevel, EveryWavePointStandsOnTheGroundWithAnotherInTheRing) {
    GameObject* waves = find("/Level/Waves");
    ASSERT_NE(waves, nullptr) << "the level has no object layer Waves";
    EXPECT_EQ(spawner().shuaguaiP.get(), waves) << "the spawner's shuaguaiP";
    const auto& points = waves->transform().children();
    ASSERT_FALSE(points.empty()) << "Waves has no points";
    for (Transform* a : points) {
        EXPECT_TRUE(onGround(a->position())) << a->gameObject().path() << " does not stand on the ground";
        bool ring = false;
        for (Transform* b : points) {
            const float d = glm::distance(a->position(), b->position());
            ring = ring || (d > kRingNear && d < kRingFar);
        }
        EXPECT_TRUE(ring) << "no wave point 60-80 units from " << a->gameObject().path();
    }
}

// A ring wave makes its full first size of attempts (4: one less than the candidates when they
// are fewer) wherever the witch stands: at every wave point, challenge and the start, at least
// four wave points lie in the ring. Narrow stretches near the level's ends are where it fails.
TEST_F(BundledLevel, ARingWaveFindsItsFirstSizeOfPointsWhereverTheWitchStands) {
    constexpr int kFirstWaveSize = 4;
    const auto& points = find("/Level/Waves")->transform().children();
    std::vector<GameObject*> places;
    for (Transform* a : points)
        places.push_back(&a->gameObject());
    for (Challenge* c : every<Challenge>())
        places.push_back(c->ownerObject());
    places.push_back(find("/Player"));
    for (GameObject* place : places) {
        int inRing = 0;
        for (Transform* b : points) {
            const float d = glm::distance(place->transform().position(), b->position());
            inRing += d > kRingNear && d < kRingFar ? 1 : 0;
        }
        EXPECT_GE(inRing, kFirstWaveSize) << "from " << place->path();
    }
}

// The boss challenge opens last: survival challenges whose floor is a gate, a solid that stands
// on the ground and reaches the top of the level (no jump clears it), between the start and the
// boss challenge, each challenge on the near side of the gate it opens.
TEST_F(BundledLevel, TheBossChallengeLiesBehindGatesTheSurvivalChallengesOpen) {
    const CellBounds cells = level().cellBounds();
    const Challenge* boss = nullptr;
    std::vector<const Challenge*> survival;
    for (Challenge* c : every<Challenge>()) {
        if (c->kind == 1)
            boss = c;
        else
            survival.push_back(c);
    }
    ASSERT_NE(boss, nullptr);
    const float bossX = boss->ownerObject()->transform().position().x;
    const float startX = find("/Player")->transform().position().x;
    int gates = 0;
    for (const Challenge* c : survival) {
        ASSERT_TRUE(c->floor) << c->ownerObject()->path() << ": no floor";
        const GameObject& floor = *c->floor.get();
        const auto* box = floor.GetComponent<BoxCollider2D>();
        ASSERT_NE(box, nullptr) << floor.path();
        const glm::vec3 at = floor.transform().position();
        const float bottom = at.y + box->offset.y - box->size.y / 2.0f;
        const float top = at.y + box->offset.y + box->size.y / 2.0f;
        if (top < static_cast<float>(cells.max.y)) continue; // a trapdoor, not a gate
        ++gates;
        const float x = at.x + box->offset.x;
        EXPECT_GT(x, startX) << floor.path() << " is no gate between the start and the boss";
        EXPECT_LT(x, bossX) << floor.path() << " is no gate between the start and the boss";
        EXPECT_TRUE(level().GetColliderType(level().WorldToCell({x, bottom - 0.5f, 0.0f})) !=
                    ColliderType::None)
            << floor.path() << " does not stand on the ground: walkers and the witch pass under it";
        EXPECT_FALSE(c->ownerObject()->transform().position().x > x)
            << c->ownerObject()->path() << " stands behind the gate it opens";
    }
    EXPECT_GE(gates, 1) << "nothing keeps the witch from the boss challenge";
}

// Walkers chase the witch along the ground and only get up a wall inside a climb zone (tag
// "Spider"). Walking the level's ground as a walker does, both ways between the start and the
// lair's gates (trapdoors shut, brick standing), every wall it meets has a climb zone in front of
// it, at its feet: none piles up behind a wall for the rest of the run.
TEST_F(BundledLevel, EveryWallAWalkerMeetsHasAClimbZoneAtItsFoot) {
    const LayerMask floor = Physics2D::GetMask(*scene_, {"Floor"});
    std::vector<Collider2D*> hits;
    auto solid = [&](int x, int y) {
        Physics2D::OverlapCircleAll(*scene_, {x + 0.5f, y + 0.5f}, 0.25f, floor, hits);
        return !hits.empty();
    };
    std::vector<std::pair<glm::vec2, glm::vec2>> zones; // world boxes, min and max
    for (GameObject* o : all())
        if (o->compareTag("Spider"))
            if (const auto* box = o->GetComponent<BoxCollider2D>()) {
                const glm::vec2 c = glm::vec2(o->transform().position()) + box->offset;
                zones.push_back({c - box->size / 2.0f, c + box->size / 2.0f});
            }
    auto climbable = [&](glm::vec2 p) {
        for (const auto& [low, high] : zones)
            if (p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y) return true;
        return false;
    };
    float gateX = static_cast<float>(level().cellBounds().max.x);
    for (Challenge* c : every<Challenge>())
        if (c->kind == 0 && c->floor && c->floor->GetComponent<BoxCollider2D>()->size.y > 20.0f)
            gateX = std::min(gateX, c->floor->transform().position().x);
    const int west = static_cast<int>(find("/Player")->transform().position().x);
    const int east = static_cast<int>(gateX) - 1;
    for (const int step : {1, -1}) {
        int x = step > 0 ? west : east;
        int y = level().WorldToCell(find("/Player")->transform().position()).y;
        while (solid(x, y))
            ++y;
        while (!solid(x, y - 1))
            --y;
        for (; step > 0 ? x < east : x > west; x += step) {
            const int next = x + step;
            if (!solid(next, y)) {
                while (!solid(next, y - 1))
                    --y; // drops down: chase mode walks off edges
                continue;
            }
            // A wall: the walker stands in the cell at its foot, pressed against it.
            const glm::vec2 foot(step > 0 ? next - 0.25f : next + 1.25f, y + 0.5f);
            EXPECT_TRUE(climbable(foot)) << "no climb zone at the foot of the wall at x " << next << ", y "
                                         << y << " for walkers going " << (step > 0 ? "east" : "west");
            while (solid(next, y))
                ++y;
        }
    }
}

// Each size of box has at least as many candidate points as boxes, all of them on the ground.
TEST_F(BundledLevel, EachBoxSizeHasEnoughCandidatePointsOnTheGround) {
    const std::vector<BoxCreator*> creators = every<BoxCreator>();
    ASSERT_EQ(creators.size(), 1u) << "one box creator";
    const BoxCreator& c = *creators[0];
    const struct {
        const char* field;
        int count;
        const std::vector<ObjectRef>& points;
    } sizes[] = {
        {"PointS", c.CountS, c.PointS}, {"PointM", c.CountM, c.PointM}, {"PointL", c.CountL, c.PointL}};
    for (const auto& s : sizes) {
        EXPECT_GE(s.count, 1) << s.field << ": no box of that size";
        EXPECT_GE(static_cast<int>(s.points.size()), s.count) << s.field;
        for (const ObjectRef& p : s.points) {
            ASSERT_TRUE(p) << s.field << " names a missing point";
            EXPECT_TRUE(onGround(p->transform().position())) << p->path() << " does not stand on the ground";
        }
    }
}

TEST_F(BundledLevel, TheWitchStartsOnTheGroundAndTheCameraSeesTheWholeLevel) {
    EXPECT_TRUE(onGround(find("/Player")->transform().position()));
    const std::vector<Camera*> cameras = every<Camera>();
    ASSERT_EQ(cameras.size(), 1u);
    const CellBounds cells = level().cellBounds();
    EXPECT_EQ(cameras[0]->boundsMin, glm::vec2(cells.min));
    EXPECT_EQ(cameras[0]->boundsMax, glm::vec2(cells.max));
}

// The challenges: a survival one that drops a floor, a boss one that wakes a boss.
TEST_F(BundledLevel, HoldsASurvivalChallengeWithItsFloorAndABossChallengeWithItsBoss) {
    int survival = 0, boss = 0;
    for (Challenge* c : every<Challenge>()) {
        const std::string path = c->ownerObject()->path();
        ASSERT_NE(c->ownerObject()->GetComponent<BoxCollider2D>(), nullptr) << path;
        EXPECT_TRUE(c->ownerObject()->GetComponent<BoxCollider2D>()->isTrigger) << path;
        if (c->kind == 0) {
            ++survival;
            EXPECT_TRUE(c->floor) << path << ": a survival challenge with no floor";
        } else {
            ++boss;
            ASSERT_TRUE(c->boss) << path << ": a boss challenge with no boss";
            EXPECT_NE(c->boss->GetComponent<BossHealth>(), nullptr) << path << ": its boss has no BossHealth";
        }
    }
    EXPECT_GE(survival, 1) << "no survival challenge";
    EXPECT_GE(boss, 1) << "no boss challenge";
}

TEST_F(BundledLevel, HoldsClimbZonesAndTurretsOfBothKinds) {
    int climb = 0;
    for (GameObject* o : all()) {
        if (!o->compareTag("Spider")) continue;
        ++climb;
        const auto* box = o->GetComponent<BoxCollider2D>();
        ASSERT_NE(box, nullptr) << o->path() << ": a climb zone with no box";
        EXPECT_TRUE(box->isTrigger) << o->path();
    }
    EXPECT_GE(climb, 1) << "no climb zone (tag Spider)";
    int working = 0, dormant = 0;
    for (Pao* p : every<Pao>())
        ++(p->kind == 0 ? working : dormant);
    EXPECT_GE(working, 1) << "no working turret";
    EXPECT_GE(dormant, 1) << "no dormant turret";
}

} // namespace
} // namespace hex::test
