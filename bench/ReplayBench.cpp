// What recording and replaying add to a headless frame: hashing the bundled scene (every object's
// fields through its field table), which a recording does every 50 frames, and one frame time
// into the constant-memory statistics, which every frame does.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "app/FrameStats.h"
#include "app/GameSetup.h"
#include "platform/serial/StateHash.h"

namespace hex::bench {
namespace {

void BM_HashTheBundledScene(benchmark::State& state) {
    SceneLoader loader(gameTypes());
    const auto file = loader.loadScene(std::filesystem::path(HEXGUN_SOURCE_DIR) / "scene" / "scene0.json");
    auto scene = startScene(file, 1);
    for (int frame = 0; frame < 600; ++frame) // ten seconds in: pools filled, enemies about
        runFrame(*scene, *file, 1.0f / 60.0f);
    for (auto _ : state)
        benchmark::DoNotOptimize(hashScene(*scene));
    state.counters["objects"] = static_cast<double>(scene->objects().size());
}
BENCHMARK(BM_HashTheBundledScene)->Unit(benchmark::kMillisecond);

void BM_FrameStatsAdd(benchmark::State& state) {
    FrameStats stats;
    double micros = 40.0;
    for (auto _ : state) {
        stats.add(micros);
        micros = micros < 5000.0 ? micros * 1.37 : 40.0;
    }
    benchmark::DoNotOptimize(stats.median());
}
BENCHMARK(BM_FrameStatsAdd);

} // namespace
} // namespace hex::bench
