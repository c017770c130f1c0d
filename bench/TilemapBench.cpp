// Loading a Tiled level with its collider, as a scene's Tilemap and TilemapCollider2D wake: the
// map file read, the grid built, every chunk outlined and handed to the physics world. The cost
// should grow with the cells and the outline's corners, whatever the map's shape: a checkerboard
// (a loop per solid cell) and a long band (one chunk after another) as well as a square, each
// up to the largest map the loader accepts. The scene is torn down after one frame.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"
#include "platform/tilemap/Tilemap.h"
#include "platform/tilemap/TilemapCollider2D.h"
#include "tests/physics/TiledLevel.h"

namespace hex {
namespace {

enum class Pattern { Solid, Checkerboard };

std::filesystem::path writeMap(int width, int height, Pattern pattern) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("hexgun-tilemap-bench-" + std::to_string(width) + "x" + std::to_string(height) +
                       (pattern == Pattern::Solid ? "-solid" : "-checker") + ".tmj");
    std::vector<std::string> rows(static_cast<std::size_t>(height),
                                  std::string(static_cast<std::size_t>(width), '#'));
    if (pattern == Pattern::Checkerboard)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((x + y) % 2 != 0) rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '.';
    std::ofstream(file, std::ios::binary) << test::tiledLevel(rows).dump();
    return file;
}

void loadLevel(benchmark::State& state, Pattern pattern) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const auto file = writeMap(width, height, pattern);
    SceneSettings settings;
    settings.physicsStep = 0.02f;
    for (auto _ : state) {
        Scene scene(settings);
        scene.addSystem(std::make_unique<Physics2D>(scene.settings()));
        GameObject& level = scene.createObject("Level");
        auto* map = level.AddComponent<Tilemap>();
        map->map.path = file.string();
        map->layer = "Ground";
        level.AddComponent<TilemapCollider2D>();
        scene.awaken(level);
        scene.frame(0.02f);
        benchmark::DoNotOptimize(map);
    }
    state.counters["cells"] = static_cast<double>(width) * height;
    std::filesystem::remove(file);
}

void BM_LoadSolidLevel(benchmark::State& state) {
    loadLevel(state, Pattern::Solid);
}
void BM_LoadCheckerboardLevel(benchmark::State& state) {
    loadLevel(state, Pattern::Checkerboard);
}

BENCHMARK(BM_LoadSolidLevel)
    ->Args({512, 512})
    ->Args({2048, 2048})
    ->Args({65536, 1})
    ->Args({65536, 64})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_LoadCheckerboardLevel)
    ->Args({128, 128})
    ->Args({256, 256})
    ->Args({512, 512})
    ->Args({2048, 2048})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
} // namespace hex
