// The path-following agent in small levels: it gets round walls through their gaps without ever
// touching a solid cell, replans when its destination or the level changes, waits when there is
// no way, and gets itself out of walls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/nav/NavAgent.h"
#include "platform/nav/NavTypes.h"
#include "platform/nav/Navigation.h"
#include "platform/nav/PathSteering.h"
#include "platform/serial/SceneError.h"
#include "platform/serial/SceneLoader.h"
#include "platform/serial/TypeRegistry.h"
#include "platform/tilemap/TilemapTypes.h"
#include "tests/physics/PhysicsScene.h"
#include "tests/physics/TiledLevel.h"
#include "tests/support/TempDir.h"

namespace hex::test {
namespace {

using ::testing::HasSubstr;

// With the agents' usual speed of 4 and acceleration of 10, one frame covers at most 0.08 units
// and changes the speed by at most 0.2.
constexpr float Step = 0.02f;

// A room with a wall down the middle; the only way across is the gap at the top, cell (5, 6).
const std::vector<std::string> WallWithGap = {
    "###########", // y = 7
    "#.........#", // y = 6: the gap is the cell above the wall
    "#....#....#", "#....#....#", "#....#....#", "#....#....#",
    "#....#....#", // y = 1
    "###########", // y = 0
};
constexpr glm::ivec2 Gap{5, 6};
constexpr glm::ivec2 Door{5, 1}; // a wall cell on the short way across
// Both points are the centres of their cells, (2, 1) and (8, 1), in level space. They lie on the
// same row with the wall between them, so the straight line is blocked.
constexpr glm::vec2 Start{2.5f, 1.5f};
constexpr glm::vec2 FarSide{8.5f, 1.5f};

// What carries the agent: the bare transform, or a body of one of two types. Colliders that are
// not tiles can only hold back an agent with a body, so some tests compare these.
enum class Mover { Transform, DynamicBody, KinematicBody };

const char* moverName(Mover m) {
    switch (m) {
    case Mover::Transform:
        return "transform";
    case Mover::DynamicBody:
        return "dynamic body";
    case Mover::KinematicBody:
        return "kinematic body";
    }
    // Reached only for a value outside the enumerators; each of the three returns from the switch.
    return "";
}

// A level at an odd place in the world (so world and level space differ), with the scene's
// physics and navigation; positions given to and read from it are in level space.
class NavWorld {
public:
    // Navigation is added before any agent exists, since an agent with a destination cannot step
    // without it. The rows go through a level file, so the tilemap here is loaded as a game level
    // would be, and it is placed at Origin.
    explicit NavWorld(const std::vector<std::string>& rows) {
        world_.scene.addSystem(std::make_unique<Navigation>());
        level_ = &world_.tiles(writeTiledLevel(dir_.path() / "level.tmj", rows).string(), Origin);
    }

    Scene& scene() { return world_.scene; }
    PhysicsScene& physics() { return world_; }
    Tilemap& level() { return *level_; }

    // Makes a bare object that can serve as a destination. Like place(), it takes a level position
    // and adds Origin, so a test does not have to deal with world positions.
    GameObject& marker(const std::string& name, glm::vec2 at) {
        GameObject& o = world_.object(name, at + Origin);
        world_.awaken(o);
        return o;
    }
    void place(GameObject& o, glm::vec2 at) { o.transform().setPosition({at + Origin, 0.0f}); }

    // Builds the object fully, with its body, box and destination, before awaken(). The
    // destination may be null, which leaves the agent with nowhere to go. The returned reference
    // lets a test change fields such as stoppingDistance before the first frame.
    NavAgent& agent(glm::vec2 at, GameObject* destination, Mover mover = Mover::Transform,
                    float size = 0.6f) {
        GameObject& o = world_.object("Agent", at + Origin);
        if (mover != Mover::Transform) {
            // A dynamic body with full gravity: the agent must hold it up by itself.
            world_.body(o, mover == Mover::DynamicBody ? BodyType2D::Dynamic : BodyType2D::Kinematic, 1.0f);
            // Without friction, rubbing along floors and walls cannot slow the body, so its motion
            // can be held to the same limits as that of a bare transform.
            world_.box(o, {size, size}).friction = 0.0f;
        }
        auto* agent = o.AddComponent<NavAgent>();
        agent->speed = 4.0f;
        agent->acceleration = 10.0f;
        agent->SetDestination(destination);
        world_.awaken(o);
        return *agent;
    }

    glm::vec2 at(const Component& c) const { return world_.at(c.gameObject()) - Origin; }
    // WorldToCell takes a world position, so Origin is not subtracted here as it is in at().
    glm::ivec2 cellOf(const Component& c) const { return level_->WorldToCell(c.transform().position()); }
    // The bounds are checked first, so a cell outside the level counts as not free and isSolid is
    // asked only about cells inside.
    bool free(glm::ivec2 cell) const {
        return level_->grid().inBounds(cell) && !level_->grid().isSolid(cell);
    }
    // Whether a square of half-size `half` around the agent overlaps no solid cell and no cell
    // outside the level.
    bool clear(const Component& c, float half) const {
        // Floors both edges of the square and visits the cells between them, ends included. With a
        // half-size of 0.3, a centre at x = 2.5 spans 2.2 to 2.8 and touches column 2 only; at x =
        // 2.8 it spans 2.5 to 3.1 and touches columns 2 and 3. An edge exactly on a cell border at
        // the high side counts as touching the next cell.
        const glm::vec2 p = at(c);
        for (int y = static_cast<int>(std::floor(p.y - half)); y <= static_cast<int>(std::floor(p.y + half));
             ++y)
            for (int x = static_cast<int>(std::floor(p.x - half));
                 x <= static_cast<int>(std::floor(p.x + half)); ++x)
                if (!free({x, y})) return false;
        return true;
    }

    void frame() { world_.scene.frame(Step); }

    // The x part is not a whole number, so code that mixes up world and level space lands off the
    // cell centres as well as in the wrong cell.
    static constexpr glm::vec2 Origin{-3.25f, 2.0f};

private:
    // Declared before world_, so the directory with the level file exists before the scene and is
    // removed after it.
    TempDir dir_;
    PhysicsScene world_;
    Tilemap* level_ = nullptr;
};

// --- getting there ----------------------------------------------------------------------------

class NavAgentAroundAWall : public ::testing::TestWithParam<Mover> {};

TEST_P(NavAgentAroundAWall, ReachesTheFarSideThroughTheGapWithoutTouchingASolidCell) {
    NavWorld w(WallWithGap);
    GameObject& goal = w.marker("Goal", FarSide);
    NavAgent& agent = w.agent(Start, &goal, GetParam());

    bool wentThroughGap = false;
    glm::vec2 last = w.at(agent);
    int frames = 0;
    // The way is 8 straight and 4 diagonal steps, about 13.7 units. At 0.08 a frame that is some
    // 171 frames plus the time to speed up and brake, so 500 leaves ample room and still ends a
    // run that gets nowhere.
    for (; frames < 500 && glm::distance(w.at(agent), FarSide) > 1e-3f; ++frames) {
        w.frame();
        SCOPED_TRACE("frame " + std::to_string(frames));
        // The body's own square stays off every wall: the path keeps to cell centres, corners
        // included.
        ASSERT_TRUE(w.clear(agent, 0.3f)) << "at " << w.at(agent).x << ", " << w.at(agent).y;
        // Measured from positions as well as read from velocity below, so a jump that the velocity
        // field does not report is caught too.
        const float moved = glm::distance(w.at(agent), last);
        ASSERT_LE(moved, agent.speed * Step + 1e-4f) << "faster than its top speed";
        ASSERT_LE(glm::length(agent.velocity), agent.speed + 1e-4f);
        if (frames == 0) {
            // One frame from rest gains 10 * 0.02 = 0.2 of speed, which moves the agent 0.004
            // units at most.
            EXPECT_LE(moved, agent.acceleration * Step * Step + 1e-5f) << "starts from rest";
        }
        wentThroughGap = wentThroughGap || w.cellOf(agent) == Gap;
        last = w.at(agent);
    }
    EXPECT_TRUE(wentThroughGap);
    EXPECT_LT(glm::distance(w.at(agent), FarSide), 1e-3f) << "after " << frames << " frames";
    EXPECT_TRUE(agent.hasPath);
    EXPECT_NEAR(agent.remainingDistance, 0.0f, 1e-3f);

    // Arrived: it stays, standing still, for a body with gravity as well.
    for (int i = 0; i < 50; ++i)
        w.frame();
    EXPECT_LT(glm::distance(w.at(agent), FarSide), 1e-3f);
    EXPECT_EQ(agent.velocity, glm::vec2(0.0f));
}

INSTANTIATE_TEST_SUITE_P(Movers, NavAgentAroundAWall,
                         ::testing::Values(Mover::Transform, Mover::DynamicBody, Mover::KinematicBody),
                         [](const auto& param) {
                             std::string name = moverName(param.param);
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "dynamic body" has to become "dynamicbody".
                             std::erase(name, ' ');
                             return name;
                         });

TEST(NavAgent, ABodyIsStoppedByAColliderInTheWayAndATransformIsNot) {
    // The corridor is one cell high, so there is no way round the block. The block is a collider
    // and not a tile, so the path leads straight through it.
    const std::vector<std::string> corridor = {"##########", "#........#", "##########"};
    for (Mover mover : {Mover::DynamicBody, Mover::Transform}) {
        SCOPED_TRACE(moverName(mover));
        NavWorld w(corridor);
        GameObject& block = w.physics().object("Block", glm::vec2{4.5f, 1.5f} + NavWorld::Origin);
        w.physics().box(block, {0.5f, 1.0f});
        w.physics().awaken(block);
        GameObject& goal = w.marker("Goal", {8.5f, 1.5f});
        NavAgent& agent = w.agent({1.5f, 1.5f}, &goal, mover);
        for (int i = 0; i < 200; ++i)
            w.frame();
        if (mover == Mover::Transform) {
            EXPECT_LT(glm::distance(w.at(agent), glm::vec2(8.5f, 1.5f)), 1e-3f);
        } else {
            // The block is 0.5 wide around x = 4.5, so its near face is at 4.25. An agent with a
            // half-width of 0.3 touches it with its centre at 3.95; the 0.05 allows for a small
            // overlap at the contact.
            EXPECT_LT(w.at(agent).x, 4.25f - 0.3f + 0.05f) << "passed the block";
            EXPECT_GT(w.at(agent).x, 3.5f) << "stopped well before it";
            // Held back, it speeds up again from what it made: one step's worth, not full speed.
            EXPECT_LE(glm::length(agent.velocity), agent.acceleration * Step + 1e-3f);
        }
    }
}

TEST(NavAgent, StopsItsStoppingDistanceShortOfTheDestination) {
    NavWorld w({"##########", "#........#", "#........#", "##########"});
    GameObject& goal = w.marker("Goal", {8.5f, 1.5f});
    NavAgent& agent = w.agent({1.5f, 1.5f}, &goal);
    // The destination is 7 units away on a straight row, so the agent should come to rest at x =
    // 6.5. The remaining distance still counts to the destination itself and so ends at 2, not at
    // 0.
    agent.stoppingDistance = 2.0f;
    for (int i = 0; i < 300; ++i)
        w.frame();
    EXPECT_NEAR(glm::distance(w.at(agent), glm::vec2(8.5f, 1.5f)), 2.0f, 1e-3f);
    EXPECT_NEAR(agent.remainingDistance, 2.0f, 1e-3f);
    EXPECT_EQ(agent.velocity, glm::vec2(0.0f));
}

TEST(NavAgent, BrakesWhenStoppedAndGoesOnWhenLetGo) {
    NavWorld w({"##############", "#............#", "##############"});
    GameObject& goal = w.marker("Goal", {12.5f, 1.5f});
    NavAgent& agent = w.agent({1.5f, 1.5f}, &goal);
    // Full speed takes 20 of these 40 frames. The agent has then gone about 2.4 of its 11 units,
    // far enough from the goal that it is not yet braking to arrive.
    for (int i = 0; i < 40; ++i)
        w.frame();
    const float cruising = glm::length(agent.velocity);
    ASSERT_NEAR(cruising, agent.speed, 1e-4f);

    agent.isStopped = true;
    const glm::vec2 whenTold = w.at(agent);
    w.frame();
    EXPECT_GT(glm::distance(w.at(agent), whenTold), 0.0f) << "brakes rather than stopping dead";
    for (int i = 0; i < 60; ++i)
        w.frame();
    const glm::vec2 halted = w.at(agent);
    // The distance needed to stop from speed v at deceleration a is v * v / (2 * a), here 16 / 20
    // = 0.8. Motion in whole frames differs from this a little, hence the tolerance. Braking takes
    // about 20 frames, so the 60 above are enough.
    const float brakingDistance = cruising * cruising / (2.0f * agent.acceleration);
    EXPECT_NEAR(halted.x - whenTold.x, brakingDistance, 0.1f);
    EXPECT_EQ(agent.velocity, glm::vec2(0.0f));
    w.frame();
    // Exact equality is meant: once halted, the agent may not creep, although its destination is
    // still set and still ahead.
    EXPECT_EQ(w.at(agent), halted);

    agent.isStopped = false;
    for (int i = 0; i < 200; ++i)
        w.frame();
    EXPECT_LT(glm::distance(w.at(agent), glm::vec2(12.5f, 1.5f)), 1e-3f);
}

// --- replanning -------------------------------------------------------------------------------

TEST(NavAgent, FollowsADestinationThatMovesToAnotherCell) {
    NavWorld w(WallWithGap);
    // The first goal is on the agent's own side of the wall, 2 + 2 sqrt 2, about 4.83 units away,
    // so it needs no trip through the gap.
    GameObject& goal = w.marker("Goal", {4.5f, 5.5f});
    NavAgent& agent = w.agent(Start, &goal);
    for (int i = 0; i < 20; ++i)
        w.frame();
    ASSERT_LT(agent.remainingDistance, 5.0f);

    w.place(goal, FarSide); // across the wall now
    w.frame();
    // The old goal was less than 5 units away and the new one is through the gap, so more than 8
    // shows that a single frame was enough to plan anew.
    EXPECT_GT(agent.remainingDistance, 8.0f) << "still heading for the old cell";
    for (int i = 0; i < 500 && glm::distance(w.at(agent), FarSide) > 1e-3f; ++i) {
        w.frame();
        ASSERT_TRUE(w.free(w.cellOf(agent)));
    }
    EXPECT_LT(glm::distance(w.at(agent), FarSide), 1e-3f);

    w.place(goal, {8.2f, 1.3f}); // a move inside the same cell: it goes to the new point
    for (int i = 0; i < 50; ++i)
        w.frame();
    EXPECT_LT(glm::distance(w.at(agent), glm::vec2(8.2f, 1.3f)), 1e-3f);
}

TEST(NavAgent, TakesTheShortWayWhenATileIsCleared) {
    NavWorld w(WallWithGap);
    w.level().SetTile(Door, kSolidTile); // already a wall: no change
    GameObject& goal = w.marker("Goal", FarSide);
    NavAgent& agent = w.agent(Start, &goal);
    for (int i = 0; i < 15; ++i)
        w.frame();
    // By now the agent has left its start towards the gap and has some 13 units to go. Through the
    // door it is only about 6, so the drop of more than 4 checked below cannot come from the one
    // frame of travel in between.
    const float longWay = agent.remainingDistance;
    ASSERT_GT(w.at(agent).y, Start.y) << "heading up for the gap";

    w.level().ClearTile(Door);
    w.frame();
    EXPECT_LT(agent.remainingDistance, longWay - 4.0f);
    bool wentThroughDoor = false;
    for (int i = 0; i < 300 && glm::distance(w.at(agent), FarSide) > 1e-3f; ++i) {
        w.frame();
        ASSERT_TRUE(w.clear(agent, 0.3f));
        // The gap is at y = 6, so an agent that stays below 4 can only have crossed the wall
        // through the door.
        ASSERT_LT(w.at(agent).y, 4.0f) << "went the long way";
        wentThroughDoor = wentThroughDoor || w.cellOf(agent) == Door;
    }
    EXPECT_TRUE(wentThroughDoor);
    EXPECT_LT(glm::distance(w.at(agent), FarSide), 1e-3f);
}

// --- no way -----------------------------------------------------------------------------------

struct NoWayCase {
    const char* name;
    // In level space, like the positions given to NavWorld.
    glm::vec2 goal;
    glm::ivec2 blocked; // made solid after `framesBefore` frames; cleared again at the end
    int framesBefore;
};

class NavAgentNoWay : public ::testing::TestWithParam<NoWayCase> {};

TEST_P(NavAgentNoWay, TheAgentWaitsWhereItIsUntilAWayOpens) {
    const NoWayCase& c = GetParam();
    NavWorld w(WallWithGap);
    GameObject& goal = w.marker("Goal", c.goal);
    // A dynamic body is the hardest case for waiting: gravity pulls on it all the time, and the
    // agent has to hold it in place with no path to follow.
    NavAgent& agent = w.agent(Start, &goal, Mover::DynamicBody);
    for (int i = 0; i < c.framesBefore; ++i)
        w.frame();
    w.level().SetTile(c.blocked, kSolidTile);
    w.frame();
    // Taken after one frame with the way closed. From then on the position must stay exactly the
    // same, so an agent caught on its way stops within that frame and does not brake over a
    // distance as it does for isStopped.
    const glm::vec2 waiting = w.at(agent);
    for (int i = 0; i < 100; ++i) {
        w.frame();
        ASSERT_EQ(w.at(agent), waiting) << "frame " << i;
    }
    EXPECT_FALSE(agent.hasPath);
    // No way is reported as an infinite distance, which cannot be mistaken for the 0 of an agent
    // that has arrived.
    EXPECT_TRUE(std::isinf(agent.remainingDistance));
    EXPECT_EQ(agent.velocity, glm::vec2(0.0f));

    // Nothing tells the agent about this change; it has to notice the opened cell by itself and
    // set off again with the same destination.
    w.level().ClearTile(c.blocked);
    for (int i = 0; i < 600 && glm::distance(w.at(agent), c.goal) > 1e-3f; ++i)
        w.frame();
    EXPECT_LT(glm::distance(w.at(agent), c.goal), 1e-3f);
    EXPECT_TRUE(agent.hasPath);
}

// In the first case the gap is shut before the first frame, in the second after 40 frames of
// travel. In the third the cell is a wall from the start, so setting it changes nothing, and
// clearing it turns the destination into a reachable niche in the wall.
INSTANTIATE_TEST_SUITE_P(Cases, NavAgentNoWay,
                         ::testing::Values(NoWayCase{"WalledOff", FarSide, Gap, 0},
                                           NoWayCase{"GapClosesOnTheWay", FarSide, Gap, 40},
                                           NoWayCase{"DestinationInsideAWall", {5.5f, 3.5f}, {5, 3}, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// --- getting unstuck --------------------------------------------------------------------------

struct StuckCase {
    const char* name;
    glm::vec2 start;
    glm::ivec2 firstFreeCell; // the nearest free cell, where it must come out
};

class NavAgentStuck : public ::testing::TestWithParam<StuckCase> {};

TEST_P(NavAgentStuck, HeadsForTheNearestFreeCellThenGoesOn) {
    const StuckCase& c = GetParam();
    NavWorld w(WallWithGap);
    GameObject& goal = w.marker("Goal", FarSide);
    // The default mover is the bare transform, so no collision pushes the agent out of the wall;
    // the way out is the agent's own doing.
    NavAgent& agent = w.agent(c.start, &goal);
    std::optional<glm::ivec2> cameOutIn;
    for (int i = 0; i < 600 && glm::distance(w.at(agent), FarSide) > 1e-3f; ++i) {
        w.frame();
        const bool free = w.free(w.cellOf(agent));
        if (cameOutIn) {
            ASSERT_TRUE(free) << "back into a wall at frame " << i;
        }
        // Set once, on the first frame in a free cell. The check above therefore starts with the
        // following frame, and from then on the agent may not enter a solid cell again.
        if (free && !cameOutIn) cameOutIn = w.cellOf(agent);
    }
    ASSERT_TRUE(cameOutIn.has_value());
    EXPECT_EQ(*cameOutIn, c.firstFreeCell);
    EXPECT_LT(glm::distance(w.at(agent), FarSide), 1e-3f);
}

// The nearest cell is judged by its centre. From (5.4, 3.5) inside the wall, the centre of (4, 3)
// is 0.9 away and that of (6, 3) is 1.1, so the agent comes out on the left although the goal is
// on the right. The last two cases start outside the grid, where there is no cell to stand in at
// all.
INSTANTIATE_TEST_SUITE_P(Cases, NavAgentStuck,
                         ::testing::Values(StuckCase{"InTheFloor", {2.7f, 0.2f}, {2, 1}},
                                           StuckCase{"InsideTheWall", {5.4f, 3.5f}, {4, 3}},
                                           StuckCase{"OffTheGridToTheLeft", {-3.0f, 4.5f}, {1, 4}},
                                           StuckCase{"AboveTheLevel", {8.5f, 11.0f}, {8, 6}}),
                         [](const auto& param) { return std::string(param.param.name); });

// --- the steering underneath, over many random levels ---------------------------------------

TileGrid randomGrid(std::mt19937& random, float wallShare) {
    TileGrid grid(12, 10);
    // The numbers drawn lie between 0 and 1, so wallShare is the expected part of solid cells, and
    // a share of 2 makes every cell solid.
    std::uniform_real_distribution<float> share(0.0f, 1.0f);
    for (int y = 0; y < grid.height(); ++y)
        for (int x = 0; x < grid.width(); ++x)
            if (share(random) < wallShare) grid.setTile({x, y}, kSolidTile);
    return grid;
}

glm::ivec2 randomFreeCell(std::mt19937& random, const TileGrid& grid) {
    std::uniform_int_distribution<int> x(0, grid.width() - 1), y(0, grid.height() - 1);
    // Draws until it hits a free cell, so the grid must have at least one; on a solid grid this
    // would not end.
    while (true)
        if (const glm::ivec2 cell{x(random), y(random)}; !grid.isSolid(cell)) return cell;
}

TEST(NavAgentSteering, ABodyJustUnderACellWideTouchesNoWallEvenWhenTheWayChangesMidLeg) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> travel(0.01f, 0.8f);
    std::uniform_int_distribution<int> switchAt(0, 40);
    // The square is 0.98 wide, which leaves 0.01 on either side in a passage one cell wide.
    // Steering that drifts further from the centre line, or turns before it reaches a cell's
    // centre, shows up as an overlap.
    constexpr float Half = 0.49f;
    int trials = 0;
    while (trials < 300) {
        const TileGrid grid = randomGrid(random, 0.3f);
        const glm::ivec2 start = randomFreeCell(random, grid);
        const FlowField first(grid, randomFreeCell(random, grid));
        const FlowField second(grid, randomFreeCell(random, grid));
        // A level where either destination is out of reach is thrown away before it is counted, so
        // 300 usable trials are run however many levels that takes.
        if (!first.reachable(start) || !second.reachable(start)) continue;
        ++trials;
        SCOPED_TRACE("trial " + std::to_string(trials));
        const int switching = switchAt(random);
        glm::vec2 position = TileGrid::cellCentre({}, start);
        bool arrived = false;
        for (int step = 0; step < 2000 && !arrived; ++step) {
            // The field changes after up to 40 moves, often between two cell centres, where the
            // new way may lead back or off to the side. The agent must get onto it from there
            // without clipping a wall.
            const FlowField& field = step < switching ? first : second;
            const PathMove move = followPath(field, {}, position,
                                             TileGrid::cellCentre({}, field.destination()), travel(random));
            position = move.position;
            // Arriving at the first destination does not end the trial; only an arrival on the
            // second field counts.
            arrived = move.arrived && step >= switching;
            for (int y = static_cast<int>(std::floor(position.y - Half));
                 y <= static_cast<int>(std::floor(position.y + Half)); ++y)
                for (int x = static_cast<int>(std::floor(position.x - Half));
                     x <= static_cast<int>(std::floor(position.x + Half)); ++x)
                    ASSERT_TRUE(grid.inBounds({x, y}) && !grid.isSolid({x, y}))
                        << "at " << position.x << ", " << position.y << " on step " << step;
        }
        EXPECT_TRUE(arrived);
    }
}

TEST(NavAgentSteering, TheNearestFreeCellIsTheOneWithTheNearestCentre) {
    std::mt19937 random(8);
    // With the origin below, the 12 x 10 grid covers x from -1.5 to 10.5 and y from 0.25 to 10.25.
    // The points reach beyond it on all four sides, so starts outside the level are tried as well.
    std::uniform_real_distribution<float> x(-6.0f, 18.0f), y(-6.0f, 16.0f);
    const glm::vec2 origin{-1.5f, 0.25f};
    for (int trial = 0; trial < 200; ++trial) {
        // About 18 of the 120 cells stay free, so the nearest one is often several cells away and
        // a search of the direct neighbours would not do.
        const TileGrid grid = randomGrid(random, 0.85f);
        const glm::vec2 point{x(random), y(random)};
        std::optional<glm::ivec2> nearest;
        float best = 0.0f;
        for (int cy = 0; cy < grid.height(); ++cy)
            for (int cx = 0; cx < grid.width(); ++cx) {
                if (grid.isSolid({cx, cy})) continue;
                const glm::vec2 d = TileGrid::cellCentre(origin, {cx, cy}) - point;
                // Squared distances give the same order as distances, so no root is needed. The
                // result stays empty if the grid has no free cell.
                if (!nearest || glm::dot(d, d) < best) {
                    nearest = glm::ivec2(cx, cy);
                    best = glm::dot(d, d);
                }
            }
        SCOPED_TRACE("from " + std::to_string(point.x) + ", " + std::to_string(point.y));
        EXPECT_EQ(nearestFreeCell(grid, origin, point), nearest);
    }
    const TileGrid solid = randomGrid(random, 2.0f);
    EXPECT_EQ(nearestFreeCell(solid, origin, {3.0f, 3.0f}), std::nullopt);
    // Every cell of this grid is free, but a distance to a point that is not a number cannot be
    // compared, so the answer must be none and not an arbitrary cell.
    EXPECT_EQ(nearestFreeCell(TileGrid(3, 3), origin, {std::nanf(""), 1.0f}), std::nullopt);
}

// --- setting up -------------------------------------------------------------------------------

TEST(NavAgent, WithoutADestinationItLeavesItsObjectAlone) {
    NavWorld w(WallWithGap);
    NavAgent& agent = w.agent(Start, nullptr, Mover::DynamicBody);
    for (int i = 0; i < 10; ++i)
        w.frame();
    EXPECT_LT(w.at(agent).y, Start.y) << "gravity acts on a body the agent does not drive";
    EXPECT_FALSE(agent.hasPath);
}

TEST(NavAgent, ADestinationWithNoLevelOrNoNavigationIsAnError) {
    // The flag says whether the scene gets a Navigation system; the fragments are the words the
    // error must contain to point at what is absent.
    struct Case {
        bool navigation;
        std::vector<std::string> fragments;
    };
    for (const Case& c : {Case{false, {"Navigation"}}, Case{true, {"/Drone", "Tilemap"}}}) {
        SCOPED_TRACE(c.navigation ? "no level" : "no Navigation system");
        PhysicsScene bare;
        if (c.navigation) bare.scene.addSystem(std::make_unique<Navigation>());
        GameObject& goal = bare.object("Goal");
        bare.awaken(goal);
        GameObject& drone = bare.object("Drone");
        drone.AddComponent<NavAgent>()->SetDestination(&goal);
        bare.awaken(drone);
        try {
            // The error is expected from stepping the scene. Setting the destination and awakening
            // the drone happen outside the try block, so an exception from either would fail the
            // test.
            bare.steps();
            FAIL() << "no error";
        } catch (const std::logic_error& e) {
            for (const std::string& fragment : c.fragments)
                EXPECT_THAT(e.what(), HasSubstr(fragment));
        }
    }
}

const TypeRegistry& navTypes() {
    // Built once, on the first call, and shared by the tests after that. The tilemap types are
    // needed along with the navigation types because the scene text below also has a Tilemap.
    static const TypeRegistry r = [] {
        TypeRegistry t;
        registerTilemapTypes(t);
        registerNavTypes(t);
        return t;
    }();
    return r;
}

std::string sceneWithAgent(const std::string& agentFields) {
    // agentFields is pasted in after a comma, so it must hold at least one field, written as JSON
    // without braces around it. The level stands at x = 10, which puts the drone at (2.5, 1.5) and
    // the player at (7.5, 1.5) in level space, on opposite sides of the wall.
    return R"({"settings": {"physicsStep": 0.02}, "objects": [
      {"name": "Level", "position": [10, 0], "components": [{"type": "Tilemap", "map": "level.tmj", "layer": "Ground"}]},
      {"name": "Player", "position": [17.5, 1.5]},
      {"name": "Drone", "position": [12.5, 1.5], "components": [{"type": "NavAgent", )" +
           agentFields + R"(}]}]})";
}

TEST(NavAgent, LoadsFromASceneFileAndDumpsWhereItStands) {
    TempDir dir;
    // Written next to scene.json, which names the map by its bare file name.
    writeTiledLevel(dir.path() / "level.tmj", WallWithGap);
    const auto file =
        SceneLoader(navTypes())
            .loadScene(dir.write(
                "scene.json",
                sceneWithAgent(
                    R"("speed": 6, "acceleration": 20, "stoppingDistance": 0.5, "destination": "/Player")")));
    Scene scene(file->settings);
    // The system has to be in the scene before the 300 frames below, as the loaded agent already
    // has its destination.
    scene.addSystem(std::make_unique<Navigation>());
    SceneLoader::instantiate(scene, file);
    auto* agent = scene.findPath("/Drone")->GetComponent<NavAgent>();
    EXPECT_EQ(agent->speed, 6.0f);
    EXPECT_EQ(agent->acceleration, 20.0f);
    EXPECT_EQ(agent->destination.get(), scene.findPath("/Player"));

    const FieldTable& fields = *NavAgent::type().fields;
    // JSON has no infinity, so a distance that is not known yet is written as null.
    EXPECT_TRUE(fields.find("remainingDistance")->write(*agent).is_null())
        << "no way known before the first step";
    for (int i = 0; i < 300; ++i)
        scene.frame(Step);
    // The way is about 13.2 units, and 300 frames are 6 seconds; at speed 6 the agent arrives in
    // about half that time. It then rests at its stopping distance of 0.5.
    EXPECT_NEAR(fields.find("remainingDistance")->write(*agent).get<float>(), 0.5f, 1e-3f);
    EXPECT_EQ(fields.find("velocity")->write(*agent), nlohmann::json::parse("[0, 0]"));
    EXPECT_EQ(fields.find("hasPath")->write(*agent), true);
    EXPECT_EQ(fields.find("isStopped")->write(*agent), false);
}

struct BadField {
    // The JSON text for the scene, followed by the name of the field the error must give.
    const char* fields;
    const char* field;
};

TEST(NavAgent, ASceneFileWithABadValueIsAnErrorNamingTheField) {
    TempDir dir;
    writeTiledLevel(dir.path() / "level.tmj", WallWithGap);
    // The first three rows hold numbers outside the allowed range; for acceleration zero is
    // already too low. The last names an object that is not in the scene.
    for (const BadField& c :
         {BadField{R"("speed": -1)", "speed"}, BadField{R"("acceleration": 0)", "acceleration"},
          BadField{R"("stoppingDistance": -0.5)", "stoppingDistance"},
          BadField{R"("destination": "/Nobody")", "destination"}}) {
        SCOPED_TRACE(c.fields);
        try {
            // A reference is resolved only when the scene is built.
            const auto file =
                SceneLoader(navTypes()).loadScene(dir.write("scene.json", sceneWithAgent(c.fields)));
            Scene scene(file->settings);
            scene.addSystem(std::make_unique<Navigation>());
            SceneLoader::instantiate(scene, file);
            // FAIL() returns from the test and throws nothing, so the handler below does not
            // swallow it.
            FAIL() << "loaded";
        } catch (const SceneError& e) {
            EXPECT_THAT(e.what(), HasSubstr("scene.json"));
            EXPECT_THAT(e.what(), HasSubstr("/Drone"));
            // The type name in front of the field ties the message to this component, so another
            // message that merely contains the word "speed" does not pass.
            EXPECT_THAT(e.what(), HasSubstr(std::string("NavAgent.") + c.field));
        }
    }
}

} // namespace
} // namespace hex::test
