// The cost of the engine's frame: per-behaviour overhead, timed sequences, and the heap
// allocations of a steady frame (the goal is none).
#include <benchmark/benchmark.h>

#include "platform/alloc/AllocationCounter.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/serial/Describe.h"

namespace hex::bench {
namespace {

// A behaviour with the usual per-frame and per-step work: a little arithmetic, and a timed
// sequence that waits a physics step and a short game-time delay in a loop.
struct Worker : Behaviour {
    static const ComponentType& type() {
        static const DescribedType d = Describe<Worker>("Worker").field("speed", &Worker::speed).done();
        return d.type;
    }
    float speed = 1.0f;
    float x = 0.0f;
    bool pulses = false;
    void Start() {
        if (pulses) StartCoroutine(Pulse());
    }
    void Update() { x += speed * deltaTime(); }
    void FixedUpdate() { x -= 0.5f * speed * fixedDeltaTime(); }
    Routine Pulse() {
        for (;;) {
            co_await nextPhysicsStep();
            co_await seconds(0.05f);
        }
    }
};

void fill(Scene& scene, int count, bool pulses) {
    for (int i = 0; i < count; ++i) {
        GameObject& o = scene.createObject("w");
        o.AddComponent<Worker>()->pulses = pulses;
        scene.awaken(o);
    }
}

void BM_FrameOverhead(benchmark::State& state) {
    Scene scene;
    fill(scene, static_cast<int>(state.range(0)), state.range(1) != 0);
    for (int i = 0; i < 10; ++i)
        scene.frame(0.02f); // warm: Start, sequence frames, queues
    const long before = heapAllocations();
    for (auto _ : state)
        scene.frame(0.02f);
    state.counters["allocsPerFrame"] = benchmark::Counter(static_cast<double>(heapAllocations() - before),
                                                          benchmark::Counter::kAvgIterations);
    state.counters["behaviours"] = static_cast<double>(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOverhead)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"behaviours", "sequences"})
    ->Unit(benchmark::kMicrosecond);

void BM_StartAndResumeSequence(benchmark::State& state) {
    Scene scene;
    GameObject& o = scene.createObject("w");
    auto* w = o.AddComponent<Worker>();
    scene.awaken(o);
    scene.frame(0.02f);
    auto once = []() -> Routine { co_await nextFrame(); };
    for (int i = 0; i < 100; ++i) {
        w->StartCoroutine(once());
        scene.frame(0.0f);
    }
    const long before = heapAllocations();
    for (auto _ : state) {
        w->StartCoroutine(once()); // first step runs here, then it waits
        scene.frame(0.0f);         // resumes and ends
    }
    state.counters["allocsPerStart"] = benchmark::Counter(static_cast<double>(heapAllocations() - before),
                                                          benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartAndResumeSequence);

} // namespace
} // namespace hex::bench

BENCHMARK_MAIN();
