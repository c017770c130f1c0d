// The witch firing in the sandbox level: once the pools hold enough copies for the bullets and
// bombs in flight, a frame of shooting, reloading, stomp volleys and bomb throws makes no objects
// and no heap allocations. Every bullet and bomb comes out of a pool and goes back to it.
#include <atomic>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "platform/alloc/AllocationCounter.h"

#include "app/GameSetup.h"
#include "platform/input/Input.h"
#include "player/Gun.h"
#include "progression/Bullet.h"

namespace hex::bench {
namespace {

constexpr float kFrame = 0.02f;

// Shots the gun fired in one frame, from the magazine count before and after it. A reload puts
// the magazine back to full during the physics steps, before that frame's shot.
int shotsBetween(int before, int after, int magazine) {
    return after <= before ? before - after : magazine - after;
}

void BM_FiringWithWarmPools(benchmark::State& state) {
    SceneLoader loader(gameTypes());
    auto scene =
        startScene(loader.loadScene(std::filesystem::path(HEXGUN_SOURCE_DIR) / "scene" / "sandbox.json"), 1);
    scene->frame(kFrame);
    Gun& gun = *Gun::instance;
    gun.cd = 0.0f; // a shot every frame
    gun.bullet2->qiangdoushu_lv = static_cast<int>(state.range(0));
    gun.bullet2->auto_boom = 5; // and a bomb every second
    Input& input = *scene->system<Input>();
    input.setStick(Stick::Right, {1.0f, -0.2f});

    // Warm, stomping now and then as the loop does: the pools grow to what stays in flight
    // within a bullet's and a bomb's lifetime; the physics world's contact storage takes longer,
    // until the bouncing bombs have met the floor in every way they do (some twenty seconds).
    for (int i = 0; i < 1500; ++i) {
        if (gun.bulletTimer == 5) gun.ReBullet();
        scene->frame(kFrame);
    }

    const std::size_t objects = scene->objects().size();
    const long before = heapAllocations();
    long shots = 0;
    for (auto _ : state) {
        const int left = gun.bulletTimer;
        if (left == 5) gun.ReBullet(); // as a stomp does: the volley fires what is left
        scene->frame(kFrame);
        shots += shotsBetween(left, gun.bulletTimer, gun.bulletTimerMax);
    }
    state.counters["allocsPerFrame"] = benchmark::Counter(static_cast<double>(heapAllocations() - before),
                                                          benchmark::Counter::kAvgIterations);
    state.counters["objectsMade"] = static_cast<double>(scene->objects().size() - objects);
    state.counters["aimedShotsPerFrame"] =
        benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FiringWithWarmPools)->Arg(0)->Arg(3)->ArgName("qiangdoushu_lv")->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace hex::bench

BENCHMARK_MAIN();
