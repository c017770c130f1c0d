// The cost of drawing a frame with SDL's software renderer at 1280 x 720 (what a machine
// without a GPU pays, and the screenshot).
//
// BM_DrawFrame: a crowd of sprites (several sheets; a quarter turned at any angle, a quarter
// facing left, some flipped) and bullet trails over the sky, spread over one screen. The crowded
// arena drawn is bench/CrowdDrawBench.cpp.
//
// Counters per drawn frame: newPerFrame (the game's own heap allocations) and mallocPerFrame
// (every C-level allocation, SDL's included). The goal for both is 0.
#include <memory>
#include <random>

#include <benchmark/benchmark.h>

#include "bench/support/MallocCounter.h"
#include "bench/support/SoftwareScreen.h"
#include "platform/alloc/AllocationCounter.h"
#include "platform/core/Scene.h"
#include "platform/media/Camera.h"
#include "platform/media/LineRenderer.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/sdl/SdlLibraries.h"

namespace hex::bench {
namespace {

constexpr float kCameraSize = 6.0f;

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
    SoftwareScreen screen;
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

} // namespace
} // namespace hex::bench
