// The process-wide keyed pool: stacks per template, timed returns, and entries that never
// outlive their objects across reloads and scene teardown.
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/ObjPool.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Text.h"
#include "tests/foundation/PoolScene.h"

namespace hex::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A template made in code: each test takes a fresh one, so its key is new to the static state.
class ShotTemplate : public Template {
public:
    // Requests ask for the AudioSource. The ActivationLog records where a copy was when activated,
    // and also serves as the component of a wrong type.
    GameObject& build(Scene& scene, Transform* parent) const override {
        GameObject& shot = scene.createObject("Shot", parent);
        shot.AddComponent<AudioSource>()->clip = "shot";
        shot.AddComponent<ActivationLog>();
        return shot;
    }
    const std::string& path() const override { return path_; }

private:
    // No file is read through this path, as build makes the object in code. The tests look for it
    // in error messages.
    std::string path_ = "templates/shot.json";
};

const glm::quat kNoTurn(1.0f, 0.0f, 0.0f, 0.0f);

struct KeyedPoolScene {
    KeyedPoolScene() {
        // The level is rebuilt on every restart; the ObjPool object survives it.
        scene->setSceneBuilder([](Scene& s) { s.awaken(s.createObject("Level")); });
        GameObject& pools = scene->createObject("Pools");
        pools.AddComponent<ObjPool>();
        scene->awaken(pools);
        scene->awaken(scene->createObject("Level"));
    }

    // Lists the idle components from the bottom of the stack to its top, so the last one is the
    // next to be handed out. It looks the key up without inserting it, so a missing stack reads as
    // empty and hasStack is needed to tell the two apart.
    std::vector<Component*> idle() const {
        std::vector<Component*> components;
        const auto& stacks = ObjPool::state().pool_go;
        if (const auto it = stacks.find(ObjPool::keyOf(key)); it != stacks.end())
            for (const ObjPool::Entry& e : it->second)
                components.push_back(e.component);
        return components;
    }
    bool hasStack() const { return ObjPool::state().pool_go.contains(ObjPool::keyOf(key)); }
    // Counts copies that are out as well as idle ones. Destroyed objects are skipped, because the
    // scene's list may still hold them.
    int copies() const {
        int n = 0;
        for (const GameObject* o : scene->objects())
            n += o->name() == "Shot" && !o->isDestroyed();
        return n;
    }
    void runTo(float gameTime) const {
        while (scene->time() < gameTime)
            scene->frame(0.25f);
    }

    // Held by pointer so that a test can end the scene while the pool's static state lives on, and
    // then start another.
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    TemplateRef key = std::make_shared<ShotTemplate>();
};

TEST(ObjPool, EachKeyIsAStackLastReturnedFirstOut) {
    KeyedPoolScene s;
    AudioSource& a = ObjPool::GetComponent<AudioSource>(*s.scene, s.key);
    EXPECT_TRUE(s.hasStack()) << "the first request makes the key's stack";
    AudioSource& b = ObjPool::GetComponent<AudioSource>(*s.scene, s.key);
    ASSERT_NE(&a, &b);
    bool activeWhenActRan = false;
    // The stack is now A and then B is put on top, so B comes out first and A second. The third
    // request finds it empty and makes a copy.
    ObjPool::ReturnGO(a, s.key, [&] { activeWhenActRan = a.gameObject().activeSelf(); });
    ObjPool::ReturnGO(b, s.key);
    EXPECT_TRUE(activeWhenActRan) << "the callback comes before the object is put away";
    EXPECT_THAT(s.idle(), ElementsAre(&a, &b));
    EXPECT_FALSE(a.gameObject().activeSelf());
    EXPECT_EQ(&ObjPool::GetComponent<AudioSource>(*s.scene, s.key), &b);
    EXPECT_TRUE(b.gameObject().activeSelf());
    EXPECT_EQ(&ObjPool::GetComponent<AudioSource>(*s.scene, s.key), &a);
    EXPECT_EQ(s.copies(), 2);
    ObjPool::GetComponent<AudioSource>(*s.scene, s.key);
    EXPECT_EQ(s.copies(), 3) << "an empty stack makes a new copy";
}

TEST(ObjPool, ReturningUnderAKeyWithoutAStackMakesOne) {
    KeyedPoolScene s;
    // The copy is made by the scene directly, so the pool has not seen this key before the return.
    GameObject& loose = s.scene->instantiate(*s.key);
    AudioSource& sound = *loose.GetComponent<AudioSource>();
    ASSERT_FALSE(s.hasStack());
    ObjPool::ReturnGO(sound, s.key);
    EXPECT_THAT(s.idle(), ElementsAre(&sound));
    EXPECT_FALSE(loose.activeSelf());
}

TEST(ObjPool, APositionedRequestPlacesTheComponentBeforeActivatingIt) {
    KeyedPoolScene s;
    AudioSource& fresh = ObjPool::GetComponent<AudioSource>(*s.scene, s.key, {3, 4, 0}, kNoTurn);
    ActivationLog& log = *fresh.gameObject().GetComponent<ActivationLog>();
    EXPECT_THAT(log.seenAt, ElementsAre(glm::vec3(3, 4, 0))) << "a new copy is made in place";
    ObjPool::ReturnGO(fresh, s.key);
    // The only idle copy is the one just returned, so the log reference above still belongs to the
    // object being placed. Its second entry is the new place (-1, 6): unlike ObjPoolNew, this pool
    // moves an object before it activates it.
    ObjPool::GetComponent<AudioSource>(*s.scene, s.key, {-1, 6, 0}, eulerDegrees(0, 0, 45));
    EXPECT_THAT(log.seenAt, ElementsAre(glm::vec3(3, 4, 0), glm::vec3(-1, 6, 0)));
    EXPECT_NEAR(toEulerDegrees(fresh.transform().rotation()).z, 45.0f, 1e-4f);
}

TEST(ObjPool, ATimedRequestComesBackInTheFirstFrameAfterItsDueTime) {
    KeyedPoolScene s;
    s.runTo(10.0f);
    AudioSource& shot = ObjPool::GetComponent<AudioSource>(*s.scene, s.key, {0, 0, 0}, kNoTurn, 0.5f);
    ASSERT_EQ(ObjPool::state().returntime.size(), 1u);
    EXPECT_EQ(ObjPool::state().returntime[0].time, 10.5f);
    EXPECT_EQ(ObjPool::state().returntime[0].id, ObjPool::keyOf(s.key));
    // The request at 10.0 with 0.5 s to live is due at 10.5. The frame at exactly 10.5 still
    // leaves it out, as the due time must have passed, so it comes back one frame later, at 10.75.
    const struct {
        float time;
        bool out;
    } frames[] = {{10.25f, true}, {10.5f, true}, {10.75f, false}};
    for (const auto& f : frames) {
        SCOPED_TRACE("game time " + std::to_string(f.time));
        s.runTo(f.time);
        EXPECT_EQ(shot.gameObject().activeSelf(), f.out) << "due strictly before the frame's game time";
    }
    EXPECT_THAT(s.idle(), ElementsAre(&shot));
    // A timed request is recorded in both lists, so both must be empty once it has come back.
    EXPECT_THAT(ObjPool::state().returntf, IsEmpty());
    EXPECT_THAT(ObjPool::state().returntime, IsEmpty());
}

TEST(ObjPool, StartSizeMakesIdleCopiesOutOfSight) {
    KeyedPoolScene s;
    ObjPool::SetPoolStartSize<AudioSource>(*s.scene, s.key, 3);
    ASSERT_EQ(s.idle().size(), 3u);
    for (Component* c : s.idle()) {
        EXPECT_FALSE(c->gameObject().activeSelf());
        // The one-argument constructor sets all three coordinates to 99999.
        EXPECT_EQ(c->transform().position(), glm::vec3(99999.0f));
    }
    for (int i = 0; i < 3; ++i)
        ObjPool::GetComponent<AudioSource>(*s.scene, s.key);
    EXPECT_EQ(s.copies(), 3) << "requests are served from the prepared copies";
}

TEST(ObjPool, WrongTypesAreErrorsNamingTheTemplateAndTheTypes) {
    KeyedPoolScene s;
    try {
        ObjPool::GetComponent<Text>(*s.scene, s.key);
        FAIL() << "no error for a template without the type";
    } catch (const std::logic_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("templates/shot.json\" has no Text"));
    }
    ActivationLog& log =
        *ObjPool::GetComponent<AudioSource>(*s.scene, s.key).gameObject().GetComponent<ActivationLog>();
    // Puts the object away through its ActivationLog under a key whose requests want an
    // AudioSource. The next request meets this entry on top of the stack and must report its type
    // instead of handing it out.
    ObjPool::ReturnGO(log, s.key);
    try {
        ObjPool::GetComponent<AudioSource>(*s.scene, s.key);
        FAIL() << "no error for an idle component of another type";
    } catch (const std::logic_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("is of type ActivationLog"));
    }
}

TEST(ObjPool, EntriesDieWithTheirObjectsAtARestartWhileThePoolObjectLivesOn) {
    KeyedPoolScene s;
    AudioSource& idle = ObjPool::GetComponent<AudioSource>(*s.scene, s.key);
    ObjPool::ReturnGO(idle, s.key);
    // This request takes the idle copy off the stack, so the next one has to make a second copy,
    // which is returned at once. The restart then meets both kinds of entry: one waiting for its
    // time and one idle.
    ObjPool::GetComponent<AudioSource>(*s.scene, s.key, {0, 0, 0}, kNoTurn, 5.0f);
    ASSERT_EQ(s.idle().size(), 0u) << "the idle one was taken for the timed request";
    ObjPool::ReturnGO(ObjPool::GetComponent<AudioSource>(*s.scene, s.key), s.key);
    ASSERT_EQ(s.idle().size(), 1u);
    ASSERT_EQ(ObjPool::state().returntf.size(), 1u);

    s.scene->loadScene0();
    // The reload is checked after a further frame, not straight after the call. From here on the
    // references to the earlier copies are dead and must not be used.
    s.scene->frame(0.25f);
    ASSERT_EQ(s.scene->reloadCount(), 1u);
    EXPECT_EQ(s.copies(), 0);
    EXPECT_THAT(s.idle(), IsEmpty());
    EXPECT_THAT(ObjPool::state().returntf, IsEmpty());
    EXPECT_THAT(ObjPool::state().returntime, IsEmpty());
    EXPECT_NE(s.scene->findPath("/Pools"), nullptr) << "the ObjPool object survives the restart";
    EXPECT_NE(s.scene->findPath("/Level"), nullptr);

    // The key outlives the restart although its entries do not, so a request under it makes a new
    // copy instead of handing out a destroyed one.
    AudioSource& after = ObjPool::GetComponent<AudioSource>(*s.scene, s.key);
    EXPECT_TRUE(after.gameObject().activeSelf());
    EXPECT_EQ(s.copies(), 1);
}

TEST(ObjPool, EntriesDieWithTheirScene) {
    KeyedPoolScene s;
    ObjPool::ReturnGO(ObjPool::GetComponent<AudioSource>(*s.scene, s.key), s.key);
    // As in the restart test, the timed request takes the idle copy and the next line makes and
    // returns another, so an idle and a timed entry both exist when the scene goes.
    ObjPool::GetComponent<AudioSource>(*s.scene, s.key, {0, 0, 0}, kNoTurn, 1.0f);
    ObjPool::ReturnGO(ObjPool::GetComponent<AudioSource>(*s.scene, s.key), s.key);
    s.scene.reset();
    // idle() reads only the static state and so works with no scene, while copies() and runTo()
    // would follow a null pointer here.
    EXPECT_THAT(s.idle(), IsEmpty());
    EXPECT_THAT(ObjPool::state().returntf, IsEmpty());

    // The new scene is given no ObjPool object; the request is a static call that gets the scene
    // as an argument. An entry left from the old scene would be handed out here with its object
    // already gone.
    s.scene = std::make_unique<Scene>();
    AudioSource& fresh = ObjPool::GetComponent<AudioSource>(*s.scene, s.key);
    EXPECT_EQ(&fresh.scene(), s.scene.get()) << "a new scene's request makes a copy in that scene";
}

} // namespace
} // namespace hex::test
