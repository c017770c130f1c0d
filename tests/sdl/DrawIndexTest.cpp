// The drawing's index of a scene (DrawIndex): what it holds, in which order, and when it walks
// the scene again. It must see every change to the scene's objects (a sprite made after the
// last frame is drawn, a destroyed one is never touched again, a reload brings new objects),
// and must not walk the whole scene again in steady play, where pooled objects only turn on
// and off. The body a drawn thing moves with, as the index found it, must stay the one
// GetComponentInParent finds when the hierarchy changes under it.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/media/Camera.h"
#include "platform/media/LineRenderer.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/sdl/DrawIndex.h"
#include "platform/ui/Canvas.h"
#include "tests/physics/PhysicsScene.h"
#include "tests/support/TestScene.h"

namespace hex::test {
namespace {

using sdl::DrawIndex;

class Indexed : public ::testing::Test {
protected:
    GameObject& drawnObject(const char* name, bool line = false) {
        GameObject& o = t.scene.createObject(name);
        if (line)
            o.AddComponent<LineRenderer>();
        else
            o.AddComponent<SpriteRenderer>();
        t.scene.awaken(o);
        return o;
    }
    bool holds(const GameObject& o) const {
        const auto& drawn = DrawIndex::of(t.scene).drawn();
        return std::any_of(drawn.begin(), drawn.end(),
                           [&](const DrawIndex::Drawn& d) { return &d.component->gameObject() == &o; });
    }

    TestScene t;
};

TEST_F(Indexed, HoldsSpritesAndLinesInCreationOrderAndEachObjectsFirstCanvasAndCamera) {
    GameObject& a = drawnObject("A");
    GameObject& b = drawnObject("B", true);
    GameObject& both = t.scene.createObject("Both");
    both.AddComponent<SpriteRenderer>();
    both.AddComponent<LineRenderer>();
    both.AddComponent<Canvas>();
    both.AddComponent<Canvas>(); // a second one: GetComponent finds the first
    both.AddComponent<Camera>();
    both.SetActive(false); // inactive things are listed too: each frame picks the active ones
    t.scene.awaken(both);

    const DrawIndex& index = DrawIndex::of(t.scene);
    ASSERT_EQ(index.drawn().size(), 4u);
    EXPECT_EQ(&index.drawn()[0].component->gameObject(), &a);
    EXPECT_TRUE(index.drawn()[0].sprite);
    EXPECT_EQ(&index.drawn()[1].component->gameObject(), &b);
    EXPECT_FALSE(index.drawn()[1].sprite);
    EXPECT_TRUE(index.drawn()[2].sprite);
    EXPECT_FALSE(index.drawn()[3].sprite);
    ASSERT_EQ(index.canvases().size(), 1u);
    EXPECT_EQ(index.canvases()[0], both.GetComponent<Canvas>());
    ASSERT_EQ(index.cameras().size(), 1u);
    EXPECT_EQ(index.cameras()[0], both.GetComponent<Camera>());
}

TEST_F(Indexed, ObjectsTurnedOnAndOffNeedNoNewWalk) {
    GameObject& pooled = drawnObject("Pooled");
    const std::uint64_t walks = DrawIndex::of(t.scene).walks();
    for (int i = 0; i < 10; ++i) {
        pooled.SetActive(i % 2 == 0);
        t.scene.frame(0.02f);
        EXPECT_TRUE(holds(pooled));
    }
    EXPECT_EQ(DrawIndex::of(t.scene).walks(), walks);
}

GameObject& addSprite(Scene& scene, const char* name) {
    GameObject& o = scene.createObject(name);
    o.AddComponent<SpriteRenderer>();
    scene.awaken(o);
    return o;
}

struct ChangeCase {
    const char* name;
    // Changes the scene after `first` was indexed; returns an object the index must now hold.
    const GameObject* (*change)(TestScene&, GameObject& first);
    std::size_t held; // drawn components the index holds after the change
};

class IndexChanges : public Indexed, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(IndexChanges, AreSeenAtTheNextLookUp) {
    GameObject& first = drawnObject("First");
    ASSERT_TRUE(holds(first));
    const GameObject* wanted = GetParam().change(t, first);
    EXPECT_TRUE(holds(*wanted));
    EXPECT_EQ(DrawIndex::of(t.scene).drawn().size(), GetParam().held);
}

GameObject* rebuilt = nullptr; // what the reload's builder made

INSTANTIATE_TEST_SUITE_P(
    Changes, IndexChanges,
    ::testing::Values(
        ChangeCase{"AnObjectMade",
                   [](TestScene& rig, GameObject&) -> const GameObject* { return &addSprite(rig.scene, "Made"); },
                   2},
        ChangeCase{"AnObjectDestroyed",
                   [](TestScene& rig, GameObject& first) -> const GameObject* {
                       GameObject& kept = addSprite(rig.scene, "Kept");
                       (void)DrawIndex::of(rig.scene); // both indexed
                       rig.scene.destroy(first);
                       rig.scene.frame(0.02f);
                       return &kept;
                   },
                   1},
        ChangeCase{"OneMadeAndOneDestroyedInOneFrame",
                   [](TestScene& rig, GameObject& first) -> const GameObject* {
                       rig.scene.destroy(first);
                       GameObject& made = addSprite(rig.scene, "Made");
                       rig.scene.frame(0.02f);
                       return &made;
                   },
                   1},
        ChangeCase{"ASpriteAddedToAnObjectAlreadyIndexed",
                   [](TestScene& rig, GameObject&) -> const GameObject* {
                       GameObject& late = rig.scene.createObject("Late");
                       rig.scene.awaken(late);
                       (void)DrawIndex::of(rig.scene); // indexed with nothing drawn on it
                       late.AddComponent<SpriteRenderer>();
                       return &late;
                   },
                   2},
        ChangeCase{"TheSceneReloaded",
                   [](TestScene& rig, GameObject&) -> const GameObject* {
                       rig.scene.setSceneBuilder([](Scene& s) { rebuilt = &addSprite(s, "Rebuilt"); });
                       rig.scene.loadScene0();
                       rig.scene.frame(0.02f);
                       return rebuilt;
                   },
                   1}),
    [](const auto& c) { return std::string(c.param.name); });

// A sprite on a child of a body ("Pic" under an enemy), another body beside it, and a sprite
// under a plain object; each case changes the hierarchy after the index found their bodies.
struct Bodies {
    PhysicsScene p;
    GameObject& enemy = p.object("Enemy");
    GameObject& pic = p.object("Pic", {0.0f, 0.0f}, &enemy.transform());
    GameObject& other = p.object("Other");
    GameObject& plain = p.object("Plain");
    GameObject& spark = p.object("Spark", {0.0f, 0.0f}, &plain.transform()); // moves with no body

    Bodies() {
        p.body(enemy, BodyType2D::Kinematic);
        p.body(other, BodyType2D::Kinematic);
        pic.AddComponent<SpriteRenderer>();
        spark.AddComponent<SpriteRenderer>();
        for (GameObject* o : {&enemy, &other, &plain})
            p.awaken(*o);
    }
};

struct BodyCase {
    const char* name;
    void (*change)(Bodies&);
};

class IndexedBody : public ::testing::TestWithParam<BodyCase> {};

TEST_P(IndexedBody, IsTheNearestBodyAsTheHierarchyStandsNow) {
    Bodies b;
    const DrawIndex& index = DrawIndex::of(b.p.scene);
    ASSERT_EQ(index.drawn().size(), 2u);
    const DrawIndex::Drawn pic = index.drawn()[0], spark = index.drawn()[1];
    ASSERT_EQ(pic.body, b.enemy.GetComponent<Rigidbody2D>());
    ASSERT_EQ(spark.body, nullptr);
    GetParam().change(b);
    EXPECT_EQ(index.bodyOf(pic), b.pic.GetComponentInParent<Rigidbody2D>());
    EXPECT_EQ(index.bodyOf(spark), b.spark.GetComponentInParent<Rigidbody2D>());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, IndexedBody,
    ::testing::Values(BodyCase{"NoChange", [](Bodies&) {}},
                      BodyCase{"MovedUnderAnotherBody",
                               [](Bodies& b) { b.pic.transform().setParent(&b.other.transform()); }},
                      BodyCase{"MovedOutFromUnderAnyBody",
                               [](Bodies& b) { b.pic.transform().setParent(&b.plain.transform()); }},
                      BodyCase{"ABodilessOneMovedUnderABody",
                               [](Bodies& b) { b.spark.transform().setParent(&b.other.transform()); }},
                      BodyCase{"ABodilessOnesParentMovedUnderABody",
                               [](Bodies& b) { b.plain.transform().setParent(&b.enemy.transform()); }},
                      BodyCase{"ABodilessOneMadeARoot",
                               [](Bodies& b) { b.spark.transform().setParent(nullptr); }},
                      BodyCase{"ABodyAddedToTheSpritesOwnObject",
                               [](Bodies& b) { b.p.body(b.pic, BodyType2D::Kinematic); }},
                      BodyCase{"ABodyPutBetween",
                               [](Bodies& b) {
                                   b.other.transform().setParent(&b.enemy.transform());
                                   b.pic.transform().setParent(&b.other.transform());
                               }}),
    [](const auto& c) { return std::string(c.param.name); });

} // namespace
} // namespace hex::test
