// The crowded arena drawn (bench/support/EnemyArena.h: 300 enemies of every kind, 500 of the
// witch's bullets with their trails, four more turrets firing), seen by the sandbox's camera
// and painted by SDL's software renderer into a 1280 x 720 picture: what a frame costs a
// machine without a GPU.
//
// BM_CrowdDraw: the drawing alone (the time is the painter's, the fight's frame in between is
// left out). BM_CrowdFrame: the whole drawn frame, the fight's rules and the drawing, with
// drawMs its drawing's share. Each runs in several repetitions on one warmed arena: read the
// medians (the machine is shared; a single run says little).
//
// HEXGUN_CROWD_PICTURE=FILE.bmp saves the picture drawn after the warm-up, to compare the
// painter's output before and after a change.
//
// Counters per drawn frame: newPerFrame (the game's own heap allocations while drawing) and
// mallocPerFrame (every C-level one, SDL's included). The goal for both is 0.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/support/EnemyArena.h"
#include "bench/support/MallocCounter.h"
#include "bench/support/SoftwareScreen.h"
#include "platform/alloc/AllocationCounter.h"
#include "platform/core/Scene.h"
#include "platform/sdl/SdlLibraries.h"

namespace hex::bench {
namespace {

constexpr int kWarmFrames = 1500; // 30 s of the fight: pools, buffers and glyphs at full size
constexpr int kDrawEvery = 10;    // warm frames drawn: the painter's buffers grow to the crowd
constexpr int kTimedFrames = 200; // per repetition
constexpr int kRepetitions = 7;

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One arena and one screen for every repetition of both benchmarks, warmed once.
struct DrawnArena {
    sdl::SdlLibraries libraries{0};
    SoftwareScreen screen;
    EnemyArena arena{true, std::filesystem::path(HEXGUN_SOURCE_DIR) / "scene"};

    DrawnArena() {
        for (int i = 0; i < kWarmFrames; ++i) {
            arena.frame();
            if (i % kDrawEvery == 0 && screen.ready()) screen.draw(arena.scene());
        }
        // The picture after the warm-up, to compare painters by: the fight runs the same each time.
        if (const char* file = std::getenv("HEXGUN_CROWD_PICTURE"); file && screen.ready()) {
            screen.draw(arena.scene());
            if (SDL_SaveBMP(&screen.picture(), file) != 0)
                std::fprintf(stderr, "cannot write \"%s\": %s\n", file, SDL_GetError());
        }
    }
};

DrawnArena* drawnArena(benchmark::State& state) {
    static DrawnArena warmed;
    if (!warmed.screen.ready()) {
        state.SkipWithError(SDL_GetError());
        return nullptr;
    }
    return &warmed;
}

// Allocations made during the drawing, summed over a repetition.
struct DrawAllocations {
    long news = 0, mallocs = 0;

    template <class Draw> void count(Draw&& draw) {
        const long n = heapAllocations(), m = mallocCalls();
        draw();
        news += heapAllocations() - n;
        mallocs += mallocCalls() - m;
    }
    void report(benchmark::State& state) const {
        const double frames = static_cast<double>(state.iterations());
        state.counters["newPerFrame"] = static_cast<double>(news) / frames;
        state.counters["mallocPerFrame"] = static_cast<double>(mallocs) / frames;
    }
};

void reportCrowd(benchmark::State& state, EnemyArena& arena) {
    state.counters["enemies"] = arena.activeEnemies();
    state.counters["bullets"] = arena.bulletsInFlight();
    int active = 0, components = 0;
    for (const GameObject* o : arena.scene().objects()) {
        active += o->activeInHierarchy();
        components += static_cast<int>(o->components().size());
    }
    state.counters["objects"] = static_cast<double>(arena.scene().objects().size());
    state.counters["activeObjects"] = active;
    state.counters["components"] = components;
}

void BM_CrowdDraw(benchmark::State& state) {
    DrawnArena* drawn = drawnArena(state);
    if (!drawn) return;
    DrawAllocations allocations;
    for (auto _ : state) {
        drawn->arena.frame();
        const auto start = Clock::now();
        allocations.count([&] { drawn->screen.draw(drawn->arena.scene()); });
        state.SetIterationTime(millisSince(start) / 1000.0);
    }
    allocations.report(state);
    reportCrowd(state, drawn->arena);
}
BENCHMARK(BM_CrowdDraw)
    ->UseManualTime()
    ->Iterations(kTimedFrames)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_CrowdFrame(benchmark::State& state) {
    DrawnArena* drawn = drawnArena(state);
    if (!drawn) return;
    DrawAllocations allocations;
    double drawMs = 0.0;
    for (auto _ : state) {
        drawn->arena.frame();
        const auto start = Clock::now();
        allocations.count([&] { drawn->screen.draw(drawn->arena.scene()); });
        drawMs += millisSince(start);
    }
    allocations.report(state);
    state.counters["drawMs"] = drawMs / static_cast<double>(state.iterations());
    reportCrowd(state, drawn->arena);
}
BENCHMARK(BM_CrowdFrame)
    ->Iterations(kTimedFrames)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace hex::bench
