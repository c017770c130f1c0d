// The physics components at the scale of a level: one physics step of 300 walking dynamic
// bodies over a 400 x 100 tile level (through Scene::frame, so the pose push and pull and the
// contact dispatch are counted), and batches of game-code queries against that scene.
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

struct Level {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "hexgun-physics-bench";
    Scene scene{settings()};
    std::mt19937 random{7};

    static SceneSettings settings() {
        SceneSettings s;
        s.layers = {"Default", "Floor", "Enemy"};
        s.ignore = {{"Enemy", "Enemy"}};
        return s;
    }

    Level() {
        scene.addSystem(std::make_unique<Physics2D>(scene.settings()));
        GameObject& level = scene.createObject("Level");
        level.setLayer(1);
        auto* map = level.AddComponent<Tilemap>();
        map->map.path = test::writeTiledLevel(dir / "level.tmj", levelRows()).string();
        map->layer = "Ground";
        level.AddComponent<TilemapCollider2D>();
        scene.awaken(level);

        std::uniform_real_distribution<float> x(2.0f, 398.0f), y(16.0f, 30.0f);
        for (int i = 0; i < 300; ++i) {
            GameObject& o = scene.createObject("Walker");
            o.setLayer(2);
            o.transform().setLocalPosition({x(random), y(random), 0.0f});
            auto* body = o.AddComponent<Rigidbody2D>();
            body->freezeRotation = true;
            o.AddComponent<BoxCollider2D>()->size = {0.8f, 0.8f};
            o.AddComponent<Walker>();
            scene.awaken(o);
        }
        for (int i = 0; i < 150; ++i)
            scene.frame(0.02f); // landed and walking
    }
    ~Level() { std::filesystem::remove_all(dir); }
};

void BM_StepWalkersOverTileLevel(benchmark::State& state) {
    Level level;
    for (auto _ : state)
        level.scene.frame(0.02f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepWalkersOverTileLevel)->Unit(benchmark::kMicrosecond);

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
