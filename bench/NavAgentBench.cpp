// NavAgents in a level the size of the game's, all chasing one player: what a physics step costs
// right after a tile edit, when every agent must replan. The field is rebuilt once and shared, so
// 200 agents should cost little more than one.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/Navigation.h"
#include "platform/tilemap/Tilemap.h"
#include "tests/physics/TiledLevel.h"
#include "tests/support/TempDir.h"

namespace hex {
namespace {

constexpr int Width = 400;
constexpr int Height = 100;
constexpr glm::ivec2 Player{200, 40};
constexpr glm::ivec2 Brick{100, 1}; // inside the ground, far from every way: toggled each step

// Ground, a ceiling, floating platforms and pillars with gaps, so the ways bend round walls.
std::vector<std::string> levelRows() {
    std::vector<std::string> cells(Height, std::string(Width, '.'));
    auto solid = [&](int x, int y) { cells[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#'; };
    for (int x = 0; x < Width; ++x) {
        for (int y = 0; y < 4; ++y)
            solid(x, y);
        solid(x, Height - 1);
    }
    std::mt19937 random(5);
    std::uniform_int_distribution<int> column(0, Width - 12);
    std::uniform_int_distribution<int> row(8, Height - 8);
    for (int i = 0; i < 120; ++i) {
        const int x0 = column(random);
        const int y = row(random);
        for (int x = x0; x < x0 + 10; ++x)
            solid(x, y);
    }
    for (int x = 20; x < Width; x += 40)
        for (int y = 4; y < Height - 1; ++y)
            if (y < 50 || y > 54) solid(x, y);
    cells[Player.y][Player.x] = '.';
    return {cells.rbegin(), cells.rend()}; // top row first
}

struct Chase {
    explicit Chase(int agents) {
        const std::vector<std::string> rows = levelRows();
        test::writeTiledLevel(dir.path() / "level.tmj", rows);
        SceneSettings settings;
        settings.physicsStep = 0.02f;
        scene = std::make_unique<Scene>(settings);
        scene->addSystem(std::make_unique<Navigation>());

        GameObject& levelObject = scene->createObject("Level");
        level = levelObject.AddComponent<Tilemap>();
        level->map.path = (dir.path() / "level.tmj").string();
        level->layer = "Ground";
        scene->awaken(levelObject);

        GameObject& player = scene->createObject("Player");
        player.transform().setPosition({glm::vec2(Player) + 0.5f, 0.0f});
        scene->awaken(player);

        std::mt19937 random(11);
        std::uniform_int_distribution<int> x(0, Width - 1);
        std::uniform_int_distribution<int> y(0, Height - 1);
        for (int made = 0; made < agents;) {
            const glm::ivec2 cell{x(random), y(random)};
            if (level->grid().isSolid(cell)) continue;
            GameObject& o = scene->createObject("Agent");
            o.transform().setPosition({glm::vec2(cell) + 0.5f, 0.0f});
            o.AddComponent<NavAgent>()->SetDestination(&player);
            scene->awaken(o);
            ++made;
        }
    }

    test::TempDir dir;
    std::unique_ptr<Scene> scene;
    Tilemap* level = nullptr;
};

// One physics step of the scene after a tile edit: one field build, then a lookup and a move per
// agent.
void BM_NavAgentsReplanAfterTileEdit(benchmark::State& state) {
    Chase chase(static_cast<int>(state.range(0)));
    chase.scene->frame(0.02f); // first-frame callbacks and the first field out of the way
    bool present = chase.level->grid().isSolid(Brick);
    for (auto _ : state) {
        present = !present;
        chase.level->SetTile(Brick, present ? test::kSolidTile : 0);
        chase.scene->frame(0.02f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NavAgentsReplanAfterTileEdit)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace hex
