// Raycast, OverlapCircleAll and ClosestPoint through the components: closest hits, masks,
// triggers, and origins inside boxes and deep in solid tiles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/physics/PhysicsScene.h"
#include "tests/physics/TiledLevel.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Layer numbers of the test scene. The GetMask test below ties kFloor and kEnemy to the names
// "Floor" and "Enemy", so renumbering the scene's layers breaks these constants too.
constexpr int kDefault = 0, kFloor = 1, kPlayer = 2, kEnemy = 3;

// On the x axis: a trigger at 1.5, boxes at 3 and 6, an enemy box at 4.5; a 6 x 6 block of
// solid tiles from (-20, -20) to (-14, -14).
class QueryScene : public ::testing::Test {
protected:
    // The order of the calls matters: "near" joins before "far", and the overlap test expects them
    // back in that order.
    void SetUp() override {
        place("zone", {1.5f, 0.0f}, kPlayer, true);
        place("near", {3.0f, 0.0f}, kDefault, false);
        place("enemy", {4.5f, 0.0f}, kEnemy, false);
        place("far", {6.0f, 0.0f}, kDefault, false);
        t.tiles(writeTiledLevel(dir.path() / "block.tmj", flatLevel(6, 6, 6)).string(), {-20.0f, -20.0f});
    }
    // Layer and box are set before the object is awakened. The box is one unit wide and centred on
    // the position, so its faces lie half a unit to either side: "near" at 3 spans 2.5 to 3.5.
    void place(const std::string& name, glm::vec2 at, int layer, bool trigger) {
        GameObject& o = t.object(name, at);
        o.setLayer(layer);
        t.box(o, {1.0f, 1.0f}, trigger);
        t.awaken(o);
    }
    static LayerMask on(int layer) { return layerBit(layer); }
    // Keeps the order of the query's result, so comparing the names checks the order as well as
    // the set.
    std::vector<std::string> names(const std::vector<Collider2D*>& found) {
        std::vector<std::string> out;
        for (Collider2D* c : found)
            out.push_back(c->gameObject().name());
        return out;
    }

    // Declared before the scene, so it is destroyed after it: the directory with the level file
    // outlives the objects loaded from it.
    TempDir dir;
    PhysicsScene t{{0.0f, 0.0f}};
};

TEST_F(QueryScene, RaycastFindsTheClosestHitOnTheMask) {
    struct Case {
        const char* name;
        glm::vec2 origin;
        glm::vec2 direction;
        float distance;
        LayerMask mask;
        const char* hit; // nullptr: no hit
        // Expected distance from the origin in world units, whatever the length of `direction`;
        // not read when `hit` is nullptr.
        float at;
    };
    // The distances follow from the box faces: the enemy box at 4.5 begins at 4.0, and the trigger
    // at 1.5 begins at 1.0. From x = -10 going left, the block's right side at -14 is 4 away. A
    // reach of 2.0 ends short of the face at 2.5.
    const Case cases[] = {
        {"closest of two on the mask", {0, 0}, {1, 0}, 10, on(kDefault), "near", 2.5f},
        {"a direction of any length", {0, 0}, {5, 0}, 10, on(kDefault), "near", 2.5f},
        {"colliders off the mask are passed through", {0, 0}, {1, 0}, 10, on(kEnemy), "enemy", 4.0f},
        {"triggers are hit", {0, 0}, {1, 0}, 10, kAllLayers, "zone", 1.0f},
        {"an origin inside a box hits it at 0", {3.2f, 0.1f}, {1, 0}, 10, on(kDefault), "near", 0.0f},
        {"an origin deep in solid tiles hits them at 0", {-17, -17}, {1, 0}, 10, on(kFloor), "Level", 0.0f},
        {"tiles from outside", {-10, -17}, {-1, 0}, 10, on(kFloor), "Level", 4.0f},
        {"nothing within the distance", {0, 0}, {1, 0}, 2.0f, on(kDefault), nullptr, 0.0f},
        {"nothing that way", {0, 0}, {0, 1}, 10, kAllLayers, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RaycastHit2D hit = Physics2D::Raycast(t.scene, c.origin, c.direction, c.distance, c.mask);
        if (!c.hit) {
            EXPECT_FALSE(hit);
            continue;
        }
        // A miss must end the test here, because the next line goes through hit.collider.
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider->gameObject().name(), c.hit);
        EXPECT_NEAR(hit.distance, c.at, 1e-4f);
        // The direction is normalized because `at` is a distance: with {5, 0} taken as it is, the
        // expected x would be 12.5 instead of 2.5. Checking x is enough, as the rays that hit run
        // along the x axis.
        EXPECT_NEAR(hit.point.x, c.origin.x + glm::normalize(c.direction).x * c.at, 1e-4f);
    }
}

TEST_F(QueryScene, OverlapCircleAllFindsEveryColliderOnTheMaskInJoinOrder) {
    struct Case {
        const char* name;
        glm::vec2 center;
        float radius;
        LayerMask mask;
        std::vector<std::string> found;
    };
    // A circle at 4.5 with radius 1.6 covers x from 2.9 to 6.1, which reaches into "near" (up to
    // 3.5) and "far" (from 5.5). The one at (-17, -17) lies almost 3 units from the block's sides,
    // so it must be found by the solid inside, not by an edge.
    const Case cases[] = {
        {"one layer only", {4.5f, 0}, 1.6f, on(kEnemy), {"enemy"}},
        {"every touching collider of the layer", {4.5f, 0}, 1.6f, on(kDefault), {"near", "far"}},
        {"triggers too", {1.5f, 0}, 0.1f, kAllLayers, {"zone"}},
        {"deep in solid tiles", {-17, -17}, 0.2f, on(kFloor), {"Level"}},
        {"clear of everything", {0, 5}, 1.0f, kAllLayers, {}},
    };
    // Shared by the cases and not cleared between them, so the query has to drop earlier results
    // itself; the last case, which expects nothing, would fail otherwise.
    std::vector<Collider2D*> found;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Physics2D::OverlapCircleAll(t.scene, c.center, c.radius, c.mask, found);
        EXPECT_EQ(names(found), c.found);
    }
}

TEST_F(QueryScene, ClosestPointIsOnTheOutlineOrThePointItselfInside) {
    const Collider2D& near = *t.scene.findPath("/near")->GetComponent<Collider2D>();
    const Collider2D& level = *t.scene.findPath("/Level")->GetComponent<Collider2D>();
    const glm::vec2 outside = near.ClosestPoint({0.0f, 0.0f});
    EXPECT_NEAR(outside.x, 2.5f, 1e-4f);
    EXPECT_NEAR(outside.y, 0.0f, 1e-4f);
    // Compared exactly: a point inside comes back unchanged, not recomputed. The same holds for
    // the tile block on the next line.
    EXPECT_EQ(near.ClosestPoint({3.1f, 0.2f}), glm::vec2(3.1f, 0.2f));
    EXPECT_EQ(level.ClosestPoint({-17.0f, -17.5f}), glm::vec2(-17.0f, -17.5f));
    // The block starts at y = -20 and is six tiles high, so its top is at -14.
    const glm::vec2 onTop = level.ClosestPoint({-17.0f, -10.0f});
    EXPECT_NEAR(onTop.y, -14.0f, 1e-4f);
}

// No physics step runs in this test, so the queries themselves must take account of the activation
// and the deactivation. The fixture has nothing above the origin, which leaves "late" as the one
// thing the upward ray can meet.
TEST_F(QueryScene, QueriesSeeColliderChangesBeforeAnyStep) {
    GameObject& late = t.object("late", {0.0f, 2.0f});
    t.box(late);
    t.awaken(late);
    const RaycastHit2D hit = Physics2D::Raycast(t.scene, {0, 0}, {0, 1}, 10, kAllLayers);
    ASSERT_TRUE(hit) << "a collider that became active this frame is found";
    EXPECT_EQ(hit.collider->gameObject().name(), "late");

    late.SetActive(false);
    EXPECT_FALSE(Physics2D::Raycast(t.scene, {0, 0}, {0, 1}, 10, kAllLayers)) << "an inactive one is not";
}

TEST(QueryMasks, GetMaskNamesLayersOfTheScene) {
    PhysicsScene t;
    EXPECT_EQ(Physics2D::GetMask(t.scene, {"Floor", "Enemy"}), layerBit(kFloor) | layerBit(kEnemy));
    // One unknown name is enough to throw, even next to a valid one.
    EXPECT_THROW(Physics2D::GetMask(t.scene, {"Floor", "Lava"}), std::invalid_argument);
}

TEST(QueryMasks, IgnoredLayerPairsNeverTouch) {
    PhysicsScene t({0.0f, 0.0f});
    // Both objects get the same default position, so their boxes overlap from the start and would
    // log a contact if the layer pair were not ignored.
    for (const char* name : {"a", "b"}) {
        GameObject& o = t.object(name);
        o.setLayer(kEnemy);
        t.body(o, BodyType2D::Dynamic);
        t.box(o);
        t.log(o, name);
        t.awaken(o);
    }
    t.steps(2);
    EXPECT_THAT(ContactLog::take(), IsEmpty()) << "the test scene ignores Enemy against Enemy";
}

TEST(QueryErrors, AQueryOnASceneWithoutPhysicsIsAProgrammingError) {
    Scene plain;
    EXPECT_THROW(Physics2D::Raycast(plain, {0, 0}, {1, 0}, 1, kAllLayers), std::logic_error);
}

} // namespace
} // namespace hex::test
