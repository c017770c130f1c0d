#include "platform/nav/FlowFieldCache.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace hex {
namespace {

constexpr glm::ivec2 LevelSize{400, 100};
constexpr glm::ivec2 Player{200, 40};

// A level shaped like the game's: solid ground, a ceiling, floating platforms and pillars with
// gaps, so the search has walls to go around rather than open sky.
TileGrid makeLevel() {
    TileGrid grid(LevelSize.x, LevelSize.y);
    for (int x = 0; x < LevelSize.x; ++x) {
        for (int y = 0; y < 4; ++y)
            grid.setTile({x, y}, 1);
        grid.setTile({x, LevelSize.y - 1}, 1);
    }
    std::mt19937 random(5);
    std::uniform_int_distribution<int> column(0, LevelSize.x - 12);
    std::uniform_int_distribution<int> row(8, LevelSize.y - 8);
    for (int i = 0; i < 120; ++i) {
        const int x0 = column(random);
        const int y = row(random);
        for (int x = x0; x < x0 + 10; ++x)
            grid.setTile({x, y}, 1);
    }
    for (int x = 20; x < LevelSize.x; x += 40) {
        for (int y = 4; y < LevelSize.y - 1; ++y) {
            if (y < 50 || y > 54) grid.setTile({x, y}, 1);
        }
    }
    grid.clearTile(Player);
    return grid;
}

std::vector<glm::ivec2> agentCells(const TileGrid& grid, int count) {
    std::vector<glm::ivec2> cells;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> x(0, LevelSize.x - 1);
    std::uniform_int_distribution<int> y(0, LevelSize.y - 1);
    while (static_cast<int>(cells.size()) < count) {
        const glm::ivec2 cell{x(random), y(random)};
        if (!grid.isSolid(cell)) cells.push_back(cell);
    }
    return cells;
}

// One replan from scratch: the whole field toward the player.
void BM_FlowFieldBuild(benchmark::State& state) {
    const TileGrid grid = makeLevel();
    for (auto _ : state) {
        FlowField field(grid, Player);
        benchmark::DoNotOptimize(field);
    }
}
BENCHMARK(BM_FlowFieldBuild)->Unit(benchmark::kMillisecond);

// A tile is cleared, then every agent replans toward the player: one rebuild, then a cache
// lookup and a step per agent. 1 and 200 agents should cost nearly the same.
void BM_ReplanAfterTileCleared(benchmark::State& state) {
    TileGrid grid = makeLevel();
    const std::vector<glm::ivec2> agents = agentCells(grid, static_cast<int>(state.range(0)));
    FlowFieldCache cache;
    const glm::ivec2 brick{100, 20};
    bool present = grid.isSolid(brick);
    for (auto _ : state) {
        present = !present;
        grid.setTile(brick, present ? 1 : 0);
        for (glm::ivec2 agent : agents) {
            const auto field = cache.get(grid, Player);
            benchmark::DoNotOptimize(field->nextStep(agent));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReplanAfterTileCleared)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond);

// The steady state between edits: per-agent cost of a lookup in the shared field and one step.
void BM_SharedFieldQueries(benchmark::State& state) {
    const TileGrid grid = makeLevel();
    const std::vector<glm::ivec2> agents = agentCells(grid, static_cast<int>(state.range(0)));
    FlowFieldCache cache;
    cache.get(grid, Player);
    for (auto _ : state) {
        for (glm::ivec2 agent : agents) {
            const auto field = cache.get(grid, Player);
            benchmark::DoNotOptimize(field->nextStep(agent));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SharedFieldQueries)->Arg(1)->Arg(200);

} // namespace
} // namespace hex
