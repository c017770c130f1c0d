// Scene objects: handles, deferred destroy, find, surviving a reload, activity of a hierarchy.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/TestScene.h"

namespace hex::test {
namespace {

using ::testing::ElementsAre;

// Both handles are taken before the destroy, one on the object and one on a component of its
// child, so the test covers a whole hierarchy and both handle types.
TEST(Objects, DestroyIsDeferredToTheEndOfTheFrameAndStaleHandlesReportNull) {
    TestScene t;
    Probe& parent = t.probe("p");
    Probe& child = t.probe("c", &parent.transform());
    ObjectRef parentRef(&parent.gameObject());
    Ref<Probe> childRef(&child);
    // This frame gets Start out of the way, so after takeLog the log holds the destroy frame
    // alone.
    t.scene.frame(0.0f);
    t.takeLog();

    t.scene.destroy(parent.gameObject());
    EXPECT_TRUE(parentRef) << "usable until the frame ends";
    t.scene.frame(0.0f);
    // Both objects still get their last Update. Then the whole hierarchy is disabled before any
    // part of it is destroyed, parent first in each round.
    EXPECT_THAT(t.takeLog(), ElementsAre("p.Update", "c.Update", "p.OnDisable", "c.OnDisable", "p.OnDestroy",
                                         "c.OnDestroy"));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);

    // The freed slot is reused by the next object; the old handle must not see it.
    Probe& reuse = t.probe("r");
    EXPECT_FALSE(parentRef);
    EXPECT_EQ(ObjectRef(&reuse.gameObject()).get(), &reuse.gameObject());
}

// The third argument of probe makes the object inactive. The hidden object is created first, so
// finding the other one shows that inactive objects are skipped, not merely ranked later.
TEST(Objects, FindReturnsTheFirstActiveObjectOfThatName) {
    TestScene t;
    Probe& hidden = t.probe("Pool", nullptr, false);
    Probe& shown = t.probe("Pool");
    EXPECT_EQ(t.scene.find("Pool"), &shown.gameObject());
    shown.gameObject().SetActive(false);
    EXPECT_EQ(t.scene.find("Pool"), nullptr);
    hidden.gameObject().SetActive(true);
    EXPECT_EQ(t.scene.find("Pool"), &hidden.gameObject());
}

// Unlike find, findPath also returns inactive objects. A path must start with a slash, and path()
// writes the form that findPath reads.
TEST(Objects, FindPathWalksFromTheRootsWhetherActiveOrNot) {
    TestScene t;
    Probe& ui = t.probe("UI");
    Probe& bar = t.probe("Bar", &ui.transform(), false);
    EXPECT_EQ(t.scene.findPath("/UI/Bar"), &bar.gameObject());
    EXPECT_EQ(t.scene.findPath("/UI/Nope"), nullptr);
    EXPECT_EQ(t.scene.findPath("UI"), nullptr);
    EXPECT_EQ(bar.gameObject().path(), "/UI/Bar");
}

TEST(Objects, ReloadRebuildsSceneZeroAndKeepsSurvivors) {
    TestScene t;
    int builds = 0;
    // The builder captures the counter and the scene by reference, so both must outlive every
    // reload that calls it.
    t.scene.setSceneBuilder([&](Scene&) {
        ++builds;
        t.probe("fresh");
    });
    Probe& old = t.probe("old");
    Probe& keeper = t.probe("keeper");
    t.scene.dontDestroyOnLoad(keeper.gameObject());
    ObjectRef oldRef(&old.gameObject()), keeperRef(&keeper.gameObject());
    t.scene.frame(0.0f);
    t.takeLog();

    // The call only records a request: the old objects still update in the coming frame, and the
    // reload follows after that.
    t.scene.loadScene0();
    t.scene.loadScene0(); // asking twice in a frame loads once
    t.scene.frame(0.0f);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(t.scene.reloadCount(), 1u);
    EXPECT_FALSE(oldRef);
    EXPECT_TRUE(keeperRef);
    // The old scene is fully taken down before the builder runs. The keeper gets neither OnDisable
    // nor OnDestroy, and the new object wakes in this frame.
    EXPECT_THAT(t.takeLog(), ElementsAre("old.Update", "keeper.Update", "old.OnDisable", "old.OnDestroy",
                                         "fresh.Awake", "fresh.OnEnable"));
    t.scene.frame(0.0f);
    // Start for the new object waits until the next frame and comes before all updates. The keeper
    // is older, so it updates first.
    EXPECT_THAT(t.takeLog(), ElementsAre("fresh.Start", "keeper.Update", "fresh.Update"));
}

TEST(Objects, DeletingTheSceneRunsTheDestroyCallbacksOfEveryObject) {
    // A behaviour that registered itself somewhere (a static instance) must hear that it goes.
    auto t = std::make_unique<TestScene>();
    // Surviving reloads does not exempt an object from the end of the scene itself.
    Probe& keeper = t->probe("keeper");
    t->scene.dontDestroyOnLoad(keeper.gameObject());
    t->probe("plain", nullptr, false);
    t->takeLog();
    t.reset();
    // The world is gone by now, so the log is read through the static accessor. The inactive
    // object was not enabled and therefore gets OnDestroy without OnDisable.
    EXPECT_THAT(Probe::log(), ElementsAre("keeper.OnDisable", "keeper.OnDestroy", "plain.OnDestroy"));
}

// activeSelf is the object's own flag; activeInHierarchy also needs the parent to be active.
// Waking the parent therefore changes the child's second answer without touching the child.
TEST(Objects, ChildOfAnInactiveParentIsInactiveInTheHierarchyButKeepsItsOwnFlag) {
    TestScene t;
    Probe& parent = t.probe("p", nullptr, false);
    Probe& child = t.probe("c", &parent.transform());
    EXPECT_TRUE(child.gameObject().activeSelf());
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
    parent.gameObject().SetActive(true);
    EXPECT_TRUE(child.gameObject().activeInHierarchy());
}

TEST(Objects, ComponentAddedToALiveObjectWakesAtOnce) {
    TestScene t;
    Probe& p = t.probe("p");
    t.takeLog();
    // No frame runs after this call, so Awake and OnEnable in the log must have happened inside
    // it. Start is not among them.
    auto* second = p.gameObject().AddComponent<Probe>();
    EXPECT_EQ(p.gameObject().GetComponent<Probe>(), &p) << "the first of a type is found";
    EXPECT_THAT(t.takeLog(), ElementsAre("probe.Awake", "probe.OnEnable"));
    (void)second;
}

} // namespace
} // namespace hex::test
