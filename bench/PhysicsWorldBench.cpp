// Costs of the physics world in a level the size of the game's: 400 x 100 cells outlined by one
// chain loop per 16 x 16 chunk (one outline collider, a part per chunk), 300 dynamic boxes on it. Step
// benchmarks also count heap allocations per step, which a settled world should not make.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/alloc/AllocationCounter.h"

namespace hex {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 100;
constexpr int kChunk = 16;
constexpr int kBodies = 300;
constexpr float kDt = 0.02f;

// Ground below row 20, a platform 4 cells thick every 50 columns at rows 40..43.
bool solidCell(int x, int y) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return false;
    return y < 20 || (y >= 40 && y < 44 && x % 50 < 20);
}

struct Level {
    PhysicsWorld world{{0.0f, -10.0f}};
    ColliderId map = kNoCollider;
    std::vector<BodyId> bodies;
    std::vector<ColliderId> boxes; // the bodies' colliders
};

void buildLevel(Level& level) {
    BodyDef groundDef;
    groundDef.type = BodyType::Static;
    OutlineShape ground;
    ground.solidAt = [](glm::vec2 p) {
        return solidCell(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
    };
    ColliderDef groundCollider;
    groundCollider.friction = 0.6f;
    level.map = level.world.addCollider(level.world.createBody(groundDef), ground, groundCollider);
    std::uint32_t part = 0;
    for (int cy = 0; cy < kHeight; cy += kChunk) {
        for (int cx = 0; cx < kWidth; cx += kChunk, ++part) {
            int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
            for (int y = cy; y < cy + kChunk && y < kHeight; ++y)
                for (int x = cx; x < cx + kChunk && x < kWidth; ++x)
                    if (solidCell(x, y)) {
                        x0 = std::min(x0, x);
                        y0 = std::min(y0, y);
                        x1 = std::max(x1, x + 1);
                        y1 = std::max(y1, y + 1);
                    }
            if (x1 < 0) continue;
            const float fx0 = static_cast<float>(x0), fy0 = static_cast<float>(y0);
            const float fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1);
            level.world.setOutlinePart(level.map, part, {{{fx0, fy0}, {fx1, fy0}, {fx1, fy1}, {fx0, fy1}}});
        }
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(2.0f, kWidth - 2.0f);
    std::uniform_real_distribution<float> height(22.0f, 38.0f);
    for (int i = 0; i < kBodies; ++i) {
        BodyDef def;
        def.position = {across(random), height(random)};
        def.constraints.freezeRotation = i % 2 == 0;
        const BodyId b = level.world.createBody(def);
        level.boxes.push_back(
            level.world.addCollider(b, BoxShape{{0.8f, 0.9f}, {0.0f, 0.0f}, 0.0f}, ColliderDef{}));
        level.bodies.push_back(b);
    }
}

void reportAllocations(benchmark::State& state, long before) {
    state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(heapAllocations() - before),
                                                       benchmark::Counter::kAvgIterations);
}

// Times whole steps of the world, to set them against Box2D's own timer of b2World::Step.
struct StepTimer {
    const PhysicsWorld& world;
    double box2dBefore = world.box2dStepMillis();
    double wallMs = 0.0;
    void step(PhysicsWorld& w) {
        const auto start = std::chrono::steady_clock::now();
        w.step(kDt);
        wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    void report(benchmark::State& state) const {
        const double box2dMs = world.box2dStepMillis() - box2dBefore;
        state.counters["overBox2d"] = (wallMs - box2dMs) / box2dMs;
    }
};

void BM_StepSettled(benchmark::State& state) {
    Level level;
    buildLevel(level);
    for (int i = 0; i < 300; ++i)
        level.world.step(kDt);
    const long before = heapAllocations();
    StepTimer timer{level.world};
    for (auto _ : state) {
        timer.step(level.world);
        benchmark::DoNotOptimize(level.world.events().data());
    }
    reportAllocations(state, before);
    timer.report(state);
}
BENCHMARK(BM_StepSettled);

// The characters' way of moving: a move-position target every step, walking back and forth.
void BM_StepWalking(benchmark::State& state) {
    Level level;
    buildLevel(level);
    for (int i = 0; i < 300; ++i)
        level.world.step(kDt);
    for (int i = 0; i < 100; ++i) {
        for (std::size_t b = 0; b < level.bodies.size(); ++b) {
            const float vx = (b % 2 == 0) == (i / 50 % 2 == 0) ? 3.0f : -3.0f;
            level.world.movePosition(level.bodies[b],
                                     level.world.position(level.bodies[b]) + glm::vec2(vx, -2.0f) * kDt);
        }
        level.world.step(kDt);
    }
    long stepIndex = 0;
    const long before = heapAllocations();
    StepTimer timer{level.world};
    for (auto _ : state) {
        const float sign = (stepIndex++ / 50) % 2 == 0 ? 1.0f : -1.0f;
        for (std::size_t b = 0; b < level.bodies.size(); ++b) {
            const float vx = b % 2 == 0 ? 3.0f * sign : -3.0f * sign;
            level.world.movePosition(level.bodies[b],
                                     level.world.position(level.bodies[b]) + glm::vec2(vx, -2.0f) * kDt);
        }
        timer.step(level.world);
        benchmark::DoNotOptimize(level.world.events().data());
    }
    reportAllocations(state, before);
    timer.report(state);
}
BENCHMARK(BM_StepWalking);

// Floor rays as the character casts them: short and straight down, from anywhere in the level.
void BM_RayCasts10k(benchmark::State& state) {
    Level level;
    buildLevel(level);
    for (int i = 0; i < 300; ++i)
        level.world.step(kDt);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(0.0f, kWidth), y(0.0f, kHeight);
    std::vector<glm::vec2> origins(10000);
    for (glm::vec2& o : origins)
        o = {x(random), y(random)};
    for (auto _ : state) {
        int hits = 0;
        for (const glm::vec2& o : origins)
            hits += level.world.rayCast(o, {0.0f, -1.0f}, 8.0f, kAllLayers).has_value();
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(origins.size()));
}
BENCHMARK(BM_RayCasts10k)->Unit(benchmark::kMillisecond);

// A turret's search: every collider within a few cells of a point.
void BM_CircleOverlaps1k(benchmark::State& state) {
    Level level;
    buildLevel(level);
    for (int i = 0; i < 300; ++i)
        level.world.step(kDt);
    std::mt19937 random(13);
    std::uniform_real_distribution<float> x(0.0f, kWidth), y(0.0f, 60.0f);
    std::vector<glm::vec2> centers(1000);
    for (glm::vec2& c : centers)
        c = {x(random), y(random)};
    std::vector<ColliderId> found;
    found.reserve(256);
    for (auto _ : state) {
        std::size_t total = 0;
        for (const glm::vec2& c : centers) {
            level.world.overlapCircle(c, 6.0f, kAllLayers, found);
            total += found.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(centers.size()));
}
BENCHMARK(BM_CircleOverlaps1k)->Unit(benchmark::kMillisecond);

// Objects the game scales in play: every box resized before each step, as a growing crowd
// would be. Counts heap allocations per step: a box takes its new size into the shape it has.
void BM_StepResizingBoxes(benchmark::State& state) {
    Level level;
    buildLevel(level);
    for (int i = 0; i < 300; ++i)
        level.world.step(kDt);
    long stepIndex = 0;
    const long before = heapAllocations();
    StepTimer timer{level.world};
    for (auto _ : state) {
        const float grow = 1.0f + 0.1f * static_cast<float>(stepIndex++ % 10);
        for (const ColliderId c : level.boxes)
            level.world.setColliderShape(c, BoxShape{{0.8f * grow, 0.9f}, {0.0f, 0.0f}, 0.0f});
        timer.step(level.world);
    }
    reportAllocations(state, before);
    timer.report(state);
}
BENCHMARK(BM_StepResizingBoxes);

// A tile broke: its chunk's outline is rebuilt while boxes rest on it.
void BM_RebuildChunk(benchmark::State& state) {
    Level level;
    buildLevel(level);
    for (int i = 0; i < 300; ++i)
        level.world.step(kDt);
    const OutlineLoops chunk{{{32.0f, 0.0f}, {48.0f, 0.0f}, {48.0f, 16.0f}, {32.0f, 16.0f}}};
    for (auto _ : state) {
        level.world.setOutlinePart(level.map, 2, chunk);
        // Box2D drops a destroyed proxy from its move buffer by a linear search, and only a step
        // empties that buffer; the game steps between edits, so the benchmark does too.
        state.PauseTiming();
        level.world.step(kDt);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RebuildChunk);

} // namespace
} // namespace hex
