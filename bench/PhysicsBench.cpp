// The physics components at the scale of a level: one physics step of 300 dynamic bodies over a
// 400 x 100 tile level (through Scene::frame, so the pose push and pull and the contact dispatch
// are counted) while they walk and while they sleep, each next to raw Box2D stepping the same
// world built by hand in the same run; and batches of game-code queries against that scene.
//
// Counters of the step benchmarks (microseconds per step): frameUs (the scene's frame), box2dUs
// (b2World::Step within it, by Box2D's own timer), overBox2d ((frame - Box2D) / Box2D: the scene's
// own work against the step, the goal being at most 0.5), rawStepUs and rawBox2dUs (the hand-built
// world: a whole step, and b2World::Step by the same timer).
#include <box2d/box2d.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/serial/Describe.h"
#include "platform/tilemap/ChunkOutline.h"
#include "platform/tilemap/Tilemap.h"
#include "platform/tilemap/TilemapCollider2D.h"
#include "tests/physics/TiledLevel.h"

namespace hex::bench {
namespace {

// Walks its body left and right, turning every couple of seconds, as an enemy does: keeps the
// bodies awake and crossing tile seams.
struct Walker : Behaviour {
    static const ComponentType& type() {
        static const DescribedType d = Describe<Walker>("Walker").done();
        return d.type;
    }
    float speed = 3.0f;
    float turnIn = 2.0f;
    void FixedUpdate() {
        turnIn -= fixedDeltaTime();
        if (turnIn <= 0.0f) {
            speed = -speed;
            turnIn = 2.0f;
        }
        auto* body = GetComponent<Rigidbody2D>();
        body->setVelocity({speed, body->getVelocity().y});
    }
};

// 400 x 100 cells: ground 8 rows deep with a ledge every 25 cells and a floating platform
// every 40, the rest air.
std::vector<std::string> levelRows() {
    constexpr int kWidth = 400, kHeight = 100;
    std::vector<std::string> rows(kHeight, std::string(kWidth, '.'));
    auto cell = [&](int x, int y) -> char& {
        return rows[static_cast<std::size_t>(kHeight - 1 - y)][static_cast<std::size_t>(x)];
    };
    for (int x = 0; x < kWidth; ++x) {
        const int ground = 8 + ((x / 25) % 2);
        for (int y = 0; y < ground; ++y)
            cell(x, y) = '#';
        if (x % 40 >= 10 && x % 40 < 18) cell(x, 14) = '#';
    }
    return rows;
}

constexpr float kStep = 0.02f;
constexpr int kBodies = 300;
constexpr glm::vec2 kBoxSize{0.8f, 0.8f};
constexpr int kSettleFrames = 150; // landed (and, without walkers, asleep: Box2D waits 0.5 s)

struct Level {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "hexgun-physics-bench";
    Scene scene{settings()};
    std::mt19937 random{7};
    std::vector<glm::vec2> starts; // where the bodies were put

    static SceneSettings settings() {
        SceneSettings s;
        s.layers = {"Default", "Floor", "Enemy"};
        s.ignore = {{"Enemy", "Enemy"}};
        return s;
    }

    explicit Level(bool walking = true) {
        scene.addSystem(std::make_unique<Physics2D>(scene.settings()));
        GameObject& level = scene.createObject("Level");
        level.setLayer(1);
        auto* map = level.AddComponent<Tilemap>();
        map->map.path = test::writeTiledLevel(dir / "level.tmj", levelRows()).string();
        map->layer = "Ground";
        level.AddComponent<TilemapCollider2D>();
        scene.awaken(level);

        std::uniform_real_distribution<float> x(2.0f, 398.0f), y(16.0f, 30.0f);
        for (int i = 0; i < kBodies; ++i) {
            GameObject& o = scene.createObject("Walker");
            o.setLayer(2);
            starts.push_back({x(random), y(random)});
            o.transform().setLocalPosition({starts.back(), 0.0f});
            auto* body = o.AddComponent<Rigidbody2D>();
            body->freezeRotation = true;
            o.AddComponent<BoxCollider2D>()->size = kBoxSize;
            if (walking) o.AddComponent<Walker>();
            scene.awaken(o);
        }
        for (int i = 0; i < kSettleFrames; ++i)
            scene.frame(kStep);
    }
    ~Level() { std::filesystem::remove_all(dir); }
};

// The same level built straight on Box2D: the tile map's chunk outlines as chain loops on one
// static body (the map sits at the origin), the bodies as fixed-rotation boxes of the same mass,
// friction and filter, walking by the Walker's rule. What a hand-written game would step.
struct RawLevel {
    b2World world{b2Vec2(0.0f, -9.81f)};
    std::vector<b2Body*> bodies;
    bool walking;
    float speed = 3.0f, turnIn = 2.0f;

    RawLevel(const Level& level, bool walk) : walking(walk) {
        const glm::vec2 gravity = level.scene.settings().gravity;
        world.SetGravity({gravity.x, gravity.y});
        constexpr std::uint16_t kFloorBit = 1u << 1, kEnemyBit = 1u << 2;
        constexpr float kFriction = 0.4f; // Collider2D's default, on both sides

        b2BodyDef groundDef;
        b2Body* ground = world.CreateBody(&groundDef);
        const TileGrid& grid = level.scene.find("Level")->GetComponent<Tilemap>()->grid();
        const glm::ivec2 chunks = grid.chunkCount();
        for (int cy = 0; cy < chunks.y; ++cy)
            for (int cx = 0; cx < chunks.x; ++cx)
                for (const OutlineLoop& loop : buildChunkOutline(grid, {cx, cy})) {
                    std::vector<b2Vec2> points;
                    for (glm::vec2 p : loop)
                        points.push_back({p.x, p.y});
                    b2ChainShape chain;
                    chain.CreateLoop(points.data(), static_cast<int32>(points.size()));
                    b2FixtureDef def;
                    def.shape = &chain;
                    def.friction = kFriction;
                    def.filter.categoryBits = kFloorBit;
                    ground->CreateFixture(&def);
                }
        for (glm::vec2 start : level.starts) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = {start.x, start.y};
            def.fixedRotation = true;
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape box;
            box.SetAsBox(0.5f * kBoxSize.x, 0.5f * kBoxSize.y);
            b2FixtureDef fixture;
            fixture.shape = &box;
            fixture.density = 1.0f / (kBoxSize.x * kBoxSize.y); // a mass of 1, as Rigidbody2D's default
            fixture.friction = kFriction;
            fixture.filter.categoryBits = kEnemyBit;
            fixture.filter.maskBits = static_cast<std::uint16_t>(~kEnemyBit);
            body->CreateFixture(&fixture);
            bodies.push_back(body);
        }
        for (int i = 0; i < kSettleFrames; ++i)
            step();
    }

    void step() {
        if (walking) {
            turnIn -= kStep;
            if (turnIn <= 0.0f) {
                speed = -speed;
                turnIn = 2.0f;
            }
            for (b2Body* body : bodies)
                body->SetLinearVelocity({speed, body->GetLinearVelocity().y});
        }
        world.Step(kStep, 8, 3);
    }
};

void BM_StepOverTileLevel(benchmark::State& state) {
    const bool walking = state.range(0) != 0;
    Level level(walking);
    RawLevel raw(level, walking);
    const PhysicsWorld& world = Physics2D::of(level.scene).world();
    const double box2dBefore = world.box2dStepMillis();
    double sceneMs = 0.0, rawMs = 0.0, rawBox2dMs = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        level.scene.frame(kStep);
        const auto t1 = Clock::now();
        raw.step();
        const auto t2 = Clock::now();
        sceneMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        rawMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        rawBox2dMs += raw.world.GetProfile().step;
    }
    const double steps = static_cast<double>(state.iterations());
    const double box2dMs = world.box2dStepMillis() - box2dBefore;
    state.counters["frameUs"] = 1000.0 * sceneMs / steps;
    state.counters["box2dUs"] = 1000.0 * box2dMs / steps;
    state.counters["overBox2d"] = (sceneMs - box2dMs) / box2dMs;
    state.counters["rawStepUs"] = 1000.0 * rawMs / steps;
    state.counters["rawBox2dUs"] = 1000.0 * rawBox2dMs / steps;
}
BENCHMARK(BM_StepOverTileLevel)->ArgName("walking")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_TenThousandRaycasts(benchmark::State& state) {
    Level level;
    const LayerMask floor = Physics2D::GetMask(level.scene, {"Floor", "Enemy"});
    std::uniform_real_distribution<float> x(0.0f, 400.0f), y(0.0f, 40.0f), turn(-1.0f, 1.0f);
    std::vector<std::pair<glm::vec2, glm::vec2>> rays;
    for (int i = 0; i < 10000; ++i)
        rays.push_back({{x(level.random), y(level.random)}, {turn(level.random), -1.0f}});
    for (auto _ : state) {
        int hits = 0;
        for (const auto& [origin, direction] : rays)
            hits += Physics2D::Raycast(level.scene, origin, direction, 20.0f, floor) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rays.size()));
}
BENCHMARK(BM_TenThousandRaycasts)->Unit(benchmark::kMillisecond);

void BM_ThousandOverlapCircles(benchmark::State& state) {
    Level level;
    std::uniform_real_distribution<float> x(0.0f, 400.0f), y(5.0f, 20.0f);
    std::vector<glm::vec2> centers;
    for (int i = 0; i < 1000; ++i)
        centers.push_back({x(level.random), y(level.random)});
    std::vector<Collider2D*> found;
    for (auto _ : state) {
        std::size_t total = 0;
        for (glm::vec2 c : centers) {
            Physics2D::OverlapCircleAll(level.scene, c, 1.5f, kAllLayers, found);
            total += found.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(centers.size()));
}
BENCHMARK(BM_ThousandOverlapCircles)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace hex::bench
