// The cost of drawing a frame with SDL's software renderer at 1280 x 720 (what a machine
// without a GPU pays, and the screenshot): a crowd of sprites (several sheets, turned, mirrored
// and flipped ones among them) and bullet trails over the sky, spread over one screen.
#include <cstdlib>
#include <memory>
#include <random>

#include <benchmark/benchmark.h>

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

void BM_DrawFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    const sdl::SdlLibraries libraries(0);
    sdl::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    sdl::RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    auto scene = crowd(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const glm::vec2 pixels(kWidth, kHeight);
    sdl::fitToScreen(*scene, pixels);
    sdl::FramePainter painter(*renderer, sdl::locateAssets());
    const sdl::WorldView view{{0.0f, 0.0f}, {kCameraSize * pixels.x / pixels.y, kCameraSize}, pixels};
    for (auto _ : state) {
        SDL_RenderClear(renderer.get());
        painter.draw(*scene, view, sdl::OverlayState{});
        SDL_RenderPresent(renderer.get()); // the software renderer draws its queue here
        benchmark::DoNotOptimize(surface->pixels);
    }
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
