// The engine's frame loop, coroutines and overlap queries.
//
// Read as ratios within one run:
// - Frame/Updaters_1000 against Frame/Empty: the cost of 1,000 Update calls;
// - CoroutineResume: items per second is resumes per second (~20 ns a resume is the aim);
// - OverlapSphere/50, /5000, /50000: the same time per query (the grid keeps it flat).

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/CircleCollider.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace hb {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_FrameEmpty(benchmark::State& state) {
    World world;
    for (auto _ : state) world.Frame(kFrame);
}
BENCHMARK(BM_FrameEmpty);

struct Spinner : Component {
    float angle = 0.0f;
    void Update() override { angle += GetWorld().GetTime().deltaTime; }
};

void BM_FrameUpdaters(benchmark::State& state) {
    World world;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) world.CreateObject("spinner").AddComponent<Spinner>();
    world.Frame(kFrame);  // Start
    for (auto _ : state) world.Frame(kFrame);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameUpdaters)->Arg(1000);

Task Forever(int* steps) {
    for (;;) {
        ++*steps;
        co_await NextFrame{};
    }
}

void BM_CoroutineResume(benchmark::State& state) {
    World world;
    const auto count = static_cast<int>(state.range(0));
    int steps = 0;
    for (int i = 0; i < count; ++i)
        world.CreateObject("host").AddComponent<Component>().StartCoroutine(Forever(&steps));
    for (auto _ : state) world.Frame(kFrame);
    benchmark::DoNotOptimize(steps);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CoroutineResume)->Arg(10000);

// A flat level: colliders on a hex-like lattice one unit apart, queried with a node's
// neighbourhood radius at random nodes.
void BM_OverlapSphere(benchmark::State& state) {
    World world;
    const auto count = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    std::vector<Vec3> centres;
    for (int i = 0; i < count; ++i) {
        const int row = i / side, col = i % side;
        const Vec3 p{static_cast<float>(col) + (row % 2 ? 0.5f : 0.0f), static_cast<float>(row) * 0.866f,
                     0.0f};
        Object& node = world.CreateObject("node");
        node.SetLocalPosition(p);
        node.AddComponent<CircleCollider>(0.45f);
        centres.push_back(p);
    }
    Physics& physics = world.GetPhysics();
    std::mt19937 rng(7);
    std::vector<Vec3> queries;
    for (int i = 0; i < 1024; ++i) queries.push_back(centres[rng() % centres.size()]);
    physics.OverlapSphere(queries[0], 1.2f);  // builds the grid
    size_t q = 0, found = 0;
    for (auto _ : state) {
        found += physics.OverlapSphere(queries[q++ & 1023], 1.2f).size();
    }
    benchmark::DoNotOptimize(found);
    state.counters["hits"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OverlapSphere)->Arg(50)->Arg(5000)->Arg(50000);

}  // namespace
}  // namespace hb
