// The pool the game uses everywhere: a queue of idle copies of one template, grown on demand
// or ahead of it in chunks, and handing copies back without touching the heap.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/alloc/AllocationCounter.h"
#include "platform/core/Transform.h"
#include "platform/serial/SceneError.h"
#include "tests/foundation/PoolScene.h"

namespace hex::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The template's place (7, 8) differs from the pool's (100, 0) and from the spawn places used
// below, so a position in ActivationLog's seenAt tells which of them the copy had when it was
// activated.
constexpr const char* kSpark =
    R"({"name": "Spark", "position": [7, 8], "components": [{"type": "ActivationLog"}]})";

std::string poolObject(int startAmount) {
    return R"([{"name": "Pool", "position": [100, 0], "components": [{"type": "ObjPoolNew",
               "objectToPool": "templates/item.json", "startAmount": )" +
           std::to_string(startAmount) + "}]}]";
}

const glm::quat kNoTurn(1.0f, 0.0f, 0.0f, 0.0f);

TEST(ObjPoolNew, AnEmptyPoolMakesACopyAndHandsTheSameOneOutAfterItsReturn) {
    PoolScene s(kSpark, poolObject(0));
    // Prewarming happens before the first frame, so one frame has to run before the queue is in
    // its starting state.
    s.scene->frame(0.02f);
    ObjPoolNew& pool = s.at<ObjPoolNew>("/Pool");
    EXPECT_TRUE(pool.thePool.empty());
    GameObject* first = pool.SpawnObject({1, 2, 0}, kNoTurn);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->path(), "/Pool/Spark") << "copies live under the pool's object";
    pool.ReturnObject(*first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_THAT(PoolScene::queue(pool), ElementsAre(first));
    EXPECT_EQ(pool.SpawnObject({3, 3, 0}, kNoTurn), first);
    EXPECT_TRUE(pool.thePool.empty());
    // A single child after two spawns shows that the second spawn made no new copy, even one that
    // was left out of the queue.
    EXPECT_EQ(s.scene->findPath("/Pool")->transform().children().size(), 1u);
}

TEST(ObjPoolNew, TheCopyReturnedEarliestIsHandedOutFirst) {
    PoolScene s(kSpark, poolObject(0));
    s.scene->frame(0.02f);
    ObjPoolNew& pool = s.at<ObjPoolNew>("/Pool");
    GameObject* a = pool.SpawnObject({0, 0, 0}, kNoTurn);
    GameObject* b = pool.SpawnObject({0, 0, 0}, kNoTurn);
    ASSERT_NE(a, b) << "a second spawn while the first is out makes another copy";
    // Two rounds with opposite return orders rule out a stack, which would hand out B first in
    // round one, and any fixed order, which would fail in one of the rounds. Each round ends with
    // both copies out again, ready for the next.
    for (const bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst ? "return A, then B" : "return B, then A");
        pool.ReturnObject(aFirst ? *a : *b);
        pool.ReturnObject(aFirst ? *b : *a);
        EXPECT_EQ(pool.SpawnObject({0, 0, 0}, kNoTurn), aFirst ? a : b);
        EXPECT_EQ(pool.SpawnObject({0, 0, 0}, kNoTurn), aFirst ? b : a);
    }
}

TEST(ObjPoolNew, PrewarmsBeforeTheFirstFrameAndGrowsByOneWhenAllAreOut) {
    PoolScene s(kSpark, poolObject(2));
    ObjPoolNew& pool = s.at<ObjPoolNew>("/Pool");
    EXPECT_TRUE(pool.thePool.empty()) << "the copies come before the first frame, not at load";
    s.scene->frame(0.02f);
    ASSERT_EQ(pool.thePool.size(), 2u);
    for (GameObject* copy : PoolScene::queue(pool)) {
        EXPECT_FALSE(copy->activeSelf());
        // One entry means one activation so far. It reads (7, 8) and not (107, 8), so the pool's
        // own position is not added to the template's.
        EXPECT_THAT(copy->GetComponent<ActivationLog>()->seenAt, ElementsAre(glm::vec3(7, 8, 0)))
            << "made at the template's place, activated once, then put away";
        EXPECT_EQ(copy->transform().position(), glm::vec3(7, 8, 0))
            << "moving under the pool keeps the place";
    }
    std::vector<GameObject*> out;
    // Two spawns use up the prewarmed copies and the third finds the queue dry. With growth left
    // at its default that adds one copy, so three come back to the queue.
    for (int i = 0; i < 3; ++i)
        out.push_back(pool.SpawnObject({0, 0, 0}, kNoTurn));
    EXPECT_TRUE(pool.thePool.empty());
    for (GameObject* o : out)
        pool.ReturnObject(*o);
    EXPECT_EQ(pool.thePool.size(), 3u);
    EXPECT_EQ(s.scene->findPath("/Pool")->transform().children().size(), 3u);
}

std::string growingPool(int startAmount, int growBy, int keepIdle) {
    return R"([{"name": "Pool", "position": [100, 0], "components": [{"type": "ObjPoolNew",
               "objectToPool": "templates/item.json", "startAmount": )" +
           std::to_string(startAmount) + R"(, "growBy": )" + std::to_string(growBy) + R"(, "keepIdle": )" +
           std::to_string(keepIdle) + "}]}]";
}

// The expected number of copies counts both those handed out and those idle, so it must be at
// least the number of spawns. The test subtracts the two as unsigned values.
struct GrowthCase {
    const char* name;
    int startAmount, growBy, keepIdle;
    int spawns;
    std::size_t copies; // children of the pool after the spawns
};

class PoolGrowth : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(PoolGrowth, GrowsInWholeChunksOfIdleCopiesMadeLikeThePrewarmedOnes) {
    const GrowthCase& c = GetParam();
    PoolScene s(kSpark, growingPool(c.startAmount, c.growBy, c.keepIdle));
    s.scene->frame(0.02f);
    ObjPoolNew& pool = s.at<ObjPoolNew>("/Pool");
    std::vector<GameObject*> out;
    // Growth is judged by what a spawn leaves behind. With 3 copies, growBy 4 and keepIdle 2, the
    // first spawn leaves 2 idle and adds nothing; the second leaves 1, so a chunk of 4 is added: 7
    // copies, 2 out and 5 idle. Starting with 4, two spawns leave exactly 2, and the pool stays at
    // 4.
    for (int i = 0; i < c.spawns; ++i)
        out.push_back(pool.SpawnObject({1, 2, 0}, kNoTurn));
    EXPECT_EQ(s.scene->findPath("/Pool")->transform().children().size(), c.copies);
    EXPECT_EQ(pool.thePool.size(), c.copies - out.size()) << "every copy not handed out is idle";
    for (GameObject* idle : PoolScene::queue(pool)) {
        EXPECT_FALSE(idle->activeSelf());
        // Nothing has been returned yet, so the idle copies have never been handed out, and their
        // log holds just the activation from when they were made.
        EXPECT_THAT(idle->GetComponent<ActivationLog>()->seenAt, ElementsAre(glm::vec3(7, 8, 0)))
            << "made at the template's place, activated once, then put away";
    }
    for (GameObject* o : out)
        EXPECT_TRUE(o->activeSelf());

    // Only the returns lie between the two readings of the counter. Spawning may allocate, since
    // it can make copies, but a return must fit in the room the queue already has.
    const long before = heapAllocations();
    for (GameObject* o : out)
        pool.ReturnObject(*o);
    EXPECT_EQ(heapAllocations() - before, 0) << "the queue has room for every copy made";
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, PoolGrowth,
    ::testing::Values(GrowthCase{"OneAtATimeByDefault", 0, 1, 0, 3, 3},
                      GrowthCase{"ADrySpawnMakesAWholeChunkItsOwnCopyAmongThem", 0, 4, 0, 1, 4},
                      GrowthCase{"TheNextChunkComesOnlyWhenDryAgain", 0, 4, 0, 5, 8},
                      GrowthCase{"PrewarmedCopiesGoFirst", 2, 4, 0, 2, 2},
                      GrowthCase{"LeavingFewerThanKeepIdleGrowsAheadOfNeed", 3, 4, 2, 2, 7},
                      GrowthCase{"LeavingKeepIdleExactlyDoesNot", 4, 4, 2, 2, 4}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(ObjPoolNew, ActivationSeesWhereTheObjectWasNotWhereItIsSpawned) {
    PoolScene s(kSpark, poolObject(0));
    s.scene->frame(0.02f);
    ObjPoolNew& pool = s.at<ObjPoolNew>("/Pool");
    GameObject* spark = pool.SpawnObject({1, 2, 0}, kNoTurn);
    EXPECT_EQ(spark->transform().position(), glm::vec3(1, 2, 0));
    pool.ReturnObject(*spark);
    EXPECT_EQ(spark->transform().position(), glm::vec3(1, 2, 0)) << "a returned object is not moved";
    const glm::quat quarterTurn = eulerDegrees(0.0f, 0.0f, 90.0f);
    // The only idle copy is the one returned above, so this spawn reuses it and its log can be
    // read through the same pointer. The log's second entry is the old place (1, 2), not (-4, 5):
    // the pool activates first and moves afterwards, so code that runs on activation must not rely
    // on the spawn position.
    pool.SpawnObject({-4, 5, 0}, quarterTurn);
    EXPECT_THAT(spark->GetComponent<ActivationLog>()->seenAt,
                ElementsAre(glm::vec3(7, 8, 0), glm::vec3(1, 2, 0)));
    EXPECT_EQ(spark->transform().position(), glm::vec3(-4, 5, 0));
    EXPECT_NEAR(toEulerDegrees(spark->transform().rotation()).z, 90.0f, 1e-4f)
        << "the rotation is a world value";
}

TEST(ObjPoolNew, APoolWithoutATemplateNamesItsField) {
    // The scene is built outside the try block because loading accepts a pool with no template.
    // The error is expected only in the first frame, when the one prewarmed copy is due.
    PoolScene s(kSpark, R"([{"name": "Pool", "components": [{"type": "ObjPoolNew", "startAmount": 1}]}])");
    try {
        s.scene->frame(0.02f);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("/Pool: ObjPoolNew.objectToPool"));
    }
}

// Every copy is made before the first frame: a size of 1e8 filled memory, one of 4294967297
// wrapped to 1 and a negative one made nothing without a word. A chunk of none would leave a dry
// pool with nothing to hand out.
TEST(ObjPoolNew, SizesBeyondAnyCrowdOrBelowWhatTheyMeanAreRefusedAtLoad) {
    // The amounts are kept as text so they enter the JSON exactly as written, even one too large
    // for 32 bits. Zero is refused for growBy only; other tests here use a startAmount and a
    // keepIdle of 0.
    const std::pair<const char*, const char*> bad[] = {
        {"startAmount", "100000001"}, {"startAmount", "4294967297"},
        {"startAmount", "-1"},        {"growBy", "0"},
        {"growBy", "100000001"},      {"keepIdle", "-1"},
        {"keepIdle", "100000001"}};
    for (const auto& [field, amount] : bad) {
        SCOPED_TRACE(std::string(field) + " " + amount);
        try {
            // The scene is built inside the try block, since these values must fail at load with
            // no frame run. Each scene sets just one of the size fields, so the error has to name
            // that one.
            PoolScene s(kSpark, std::string(R"([{"name": "Pool", "components": [{"type": "ObjPoolNew",
                                   "objectToPool": "templates/item.json", ")") +
                                    field + "\": " + amount + "}]}]");
            ADD_FAILURE() << "no error";
        } catch (const SceneError& e) {
            EXPECT_THAT(e.what(),
                        HasSubstr(std::string("scene.json: /Pool: components[0]: ObjPoolNew.") + field));
        }
    }
}

} // namespace
} // namespace hex::test
