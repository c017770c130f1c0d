// The cost of drawing a frame with SDL's software renderer at 1280 x 720 (what a machine
// without a GPU pays, and the screenshot).
//
// BM_DrawFrame: a crowd of sprites (several sheets; a quarter turned at any angle, a quarter
// facing left, some flipped) and bullet trails over the sky, spread over one screen.
// BM_DrawnArenaFrame: a whole frame of the crowded arena (bench/support/EnemyArena.h: 300
// enemies, 500 of the witch's bullets, four more turrets), its rules and its drawing, seen by
// the sandbox's camera; drawMs is the drawing's share.
//
// Counters per drawn frame: newPerFrame (the game's own heap allocations) and mallocPerFrame
// (every C-level allocation, SDL's included). The goal for both is 0.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include <benchmark/benchmark.h>

#include "bench/support/EnemyArena.h"
#include "bench/support/MallocCounter.h"
#include "platform/alloc/AllocationCounter.h"
#include "platform/core/Scene.h"
#include "platform/media/Camera.h"
#include "platform/media/LineRenderer.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/sdl/FramePainter.h"
#include "platform/sdl/ScreenFit.h"
#include "platform/sdl/SdlLibraries.h"

namespace hex::bench {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kCameraSize = 6.0f;
constexpr int kArenaWarmFrames = 1500; // 30 s of the fight: pools and buffers at full size

std::unique_ptr<Scene> crowd(int sprites, int trails) {
    auto scene = std::make_unique<Scene>();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-10.5f, 10.5f), y(-5.8f, 5.8f), turn(0.0f, 360.0f),
        unit(0.0f, 1.0f);
    const char* frames[] = {"witch/run1", "bullet", "spark/spark1", "blast/blast2",
                            "bomb",       "gun",    "puff/puff1"};
    GameObject& eye = scene->createObject("Camera");
    eye.AddComponent<Camera>()->size = kCameraSize;
    scene->awaken(eye);
    for (int i = 0; i < sprites; ++i) {
        GameObject& o = scene->createObject("Sprite");
        o.transform().setPosition({x(rng), y(rng), 0.0f});
        // A quarter turned at any angle, a quarter facing left, the rest upright.
        if (i % 4 == 1) o.transform().setRotation(eulerDegrees(0.0f, 0.0f, turn(rng)));
        if (i % 4 == 2) o.transform().setRotation(eulerDegrees(0.0f, 180.0f, 0.0f));
        SpriteRenderer* s = o.AddComponent<SpriteRenderer>();
        s->sprite = frames[i % std::size(frames)];
        s->sortingOrder = i % 5;
        s->flipX = i % 7 == 0;
        scene->awaken(o);
    }
    for (int i = 0; i < trails; ++i) {
        GameObject& o = scene->createObject("Trail");
        LineRenderer* line = o.AddComponent<LineRenderer>();
        const glm::vec3 head(x(rng), y(rng), 0.0f);
        const float a = turn(rng) * 0.0174533f;
        line->points = {head - 1.5f * glm::vec3(std::cos(a), std::sin(a), 0.0f), head};
        line->useWorldSpace = true;
        line->width = 0.08f;
        line->color = {0.72f, 0.95f, 1.0f, 0.3f + 0.7f * unit(rng)};
        scene->awaken(o);
    }
    return scene;
}

// A software renderer drawing into a picture of the window's size, and the painter.
class Screen {
public:
    Screen()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_.get()) : nullptr) {
        if (renderer_) painter_ = std::make_unique<sdl::FramePainter>(*renderer_, sdl::locateAssets());
    }
    bool ready() const { return painter_ != nullptr; }

    // One frame of `scene` as the window draws it, through its camera.
    void draw(Scene& scene) {
        const glm::vec2 pixels(kWidth, kHeight);
        sdl::fitToScreen(scene, pixels);
        SDL_RenderClear(renderer_.get());
        painter_->draw(scene, sdl::viewOf(scene, fallback_, pixels), sdl::OverlayState{});
        SDL_RenderPresent(renderer_.get()); // the software renderer draws its queue here
        benchmark::DoNotOptimize(surface_->pixels);
    }

private:
    sdl::SurfacePtr surface_;
    sdl::RendererPtr renderer_;
    std::unique_ptr<sdl::FramePainter> painter_;
    sdl::FallbackCamera fallback_;
};

struct Allocations {
    long news = heapAllocations(), mallocs = mallocCalls();

    void report(benchmark::State& state) const {
        const double frames = static_cast<double>(state.iterations());
        state.counters["newPerFrame"] = static_cast<double>(heapAllocations() - news) / frames;
        state.counters["mallocPerFrame"] = static_cast<double>(mallocCalls() - mallocs) / frames;
    }
};

void BM_DrawFrame(benchmark::State& state) {
    const sdl::SdlLibraries libraries(0);
    Screen screen;
    if (!screen.ready()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    auto scene = crowd(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    screen.draw(*scene); // text, buffers and the art picture made once
    const Allocations before;
    for (auto _ : state)
        screen.draw(*scene);
    before.report(state);
    state.counters["sprites"] = static_cast<double>(state.range(0));
    state.counters["trails"] = static_cast<double>(state.range(1));
}
BENCHMARK(BM_DrawFrame)
    ->Args({2000, 500})
    ->Args({2000, 0})
    ->Args({0, 500})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

void BM_DrawnArenaFrame(benchmark::State& state) {
    const sdl::SdlLibraries libraries(0);
    Screen screen;
    if (!screen.ready()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    EnemyArena arena(true, std::filesystem::path(HEXGUN_SOURCE_DIR) / "scene");
    for (int i = 0; i < kArenaWarmFrames; ++i) {
        arena.frame();
        if (i % 10 == 0) screen.draw(arena.scene());
    }
    double drawSeconds = 0.0;
    const Allocations before;
    for (auto _ : state) {
        arena.frame();
        const auto start = std::chrono::steady_clock::now();
        screen.draw(arena.scene());
        drawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    before.report(state);
    state.counters["drawMs"] = drawSeconds * 1000.0 / static_cast<double>(state.iterations());
    state.counters["enemies"] = arena.activeEnemies();
    state.counters["bullets"] = arena.bulletsInFlight();
}
BENCHMARK(BM_DrawnArenaFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace hex::bench

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
