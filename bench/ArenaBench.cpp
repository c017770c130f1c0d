// A frame of the crowded arena (bench/support/EnemyArena.h): 300 enemies of every kind round the
// witch, and in the second case also 500 of her bullets in flight and four more turrets firing at
// the crowd. A frame is one physics step (0.02 s).
//
// Counters: frameMs (the mean frame), box2dMs (Box2D's own step within it), overBox2d
// ((frame - Box2D) / Box2D: the engine's and the game's work against the physics step),
// enemies and bullets (active at the end), allocsPerFrame and objectsMade over the timed loop
// (the goal for both is 0: in steady play everything comes out of pools warm by then).
#include <chrono>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "bench/support/EnemyArena.h"
#include "platform/alloc/AllocationCounter.h"

#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace hex::bench {
namespace {

constexpr int kWarmFrames = 6000; // two minutes of play: the pools, Box2D's contact storage and the
                                  // colliders' contact lists reach the largest crowd they meet
constexpr int kTimedFrames = 500;

const std::filesystem::path kSceneDir = std::filesystem::path(HEXGUN_SOURCE_DIR) / "scene";

void BM_ArenaFrame(benchmark::State& state) {
    EnemyArena arena(state.range(0) != 0, kSceneDir);
    for (int i = 0; i < kWarmFrames; ++i)
        arena.frame();

    const PhysicsWorld& world = Physics2D::of(arena.scene()).world();
    const std::size_t objects = arena.scene().objects().size();
    const double box2dBefore = world.box2dStepMillis();
    const long allocationsBefore = heapAllocations();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        arena.frame();
    const double elapsedMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const long allocations = heapAllocations() - allocationsBefore;
    const double frames = static_cast<double>(state.iterations());
    const double frameMs = elapsedMs / frames;
    const double box2dMs = (world.box2dStepMillis() - box2dBefore) / frames;

    state.counters["frameMs"] = frameMs;
    state.counters["box2dMs"] = box2dMs;
    state.counters["overBox2d"] = (frameMs - box2dMs) / box2dMs;
    state.counters["enemies"] = arena.activeEnemies();
    state.counters["bullets"] = arena.bulletsInFlight();
    state.counters["allocsPerFrame"] = static_cast<double>(allocations) / frames;
    state.counters["objectsMade"] = static_cast<double>(arena.scene().objects().size() - objects);
}
BENCHMARK(BM_ArenaFrame)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("bulletsAndTurrets")
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace hex::bench

BENCHMARK_MAIN();
