// Level generation at three sizes: the generator of grid/ against the step-by-step
// reference of bench/grid/, on the same seeds. One iteration is a whole level as the
// level scene makes it, without the objects: settings, maze, links, steps, types,
// then the connector plan and the node plan (random creation order, templates).
//
// After the runs the program prints the ratios the generator is held to:
//   - at 1000 x 1000 the generator is at least 100x faster than the reference;
//   - it grows no faster than n log n: 1000 x 1000 within 150x of 100 x 100;
//   - at the default 10 x 5 it is no slower than the reference.
// The reference grows as n^2: a 1000 x 1000 level takes it most of an hour. It is
// measured up to 400 x 400 (about a minute) and its 1000 x 1000 time is extrapolated
// from the growth between 200 x 200 and 400 x 400; pass --full-reference to measure it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Random.h"
#include "grid/GridGenerationData.h"
#include "grid/LevelAssembler.h"
#include "grid/ReferenceGenerator.h"
#include "persistence/LevelSO.h"

namespace {

using namespace hb;

/// A story level whose node counts grow with the grid: the default 10 x 5 level gets
/// a handful of each kind, a large grid a few percent of its cells.
LevelSO LevelFor(int side, int otherSide) {
    LevelSO level;
    level.gridWidth = side;
    level.gridHeight = otherSide;
    const int cells = side * otherSide;
    auto part = [cells](double share, int least) { return std::max(least, static_cast<int>(cells * share)); };
    level.securityNodesCount = part(0.03, 2);
    level.securityNodesL2Count = part(0.01, 1);
    level.securityNodesL3Count = part(0.005, 0);
    level.spiderNodesCount = part(0.005, 1);
    level.vampireNodesCount = part(0.005, 1);
    level.vulnerabilityNodesCount = part(0.03, 2);
    level.vulnerabilityNodesL2Count = part(0.01, 1);
    level.vulnerabilityNodesL3Count = part(0.005, 0);
    level.resourceNodesCount = part(0.03, 2);
    level.resourceNodesL2Count = part(0.01, 1);
    level.resourceNodesL3Count = part(0.005, 0);
    return level;
}

constexpr CoreTemplateChoice kCore{false, 2, false};

void Optimised(benchmark::State& state) {
    GridGenerationData settings;
    settings.prepareAllCountsData(
        LevelFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    uint64_t seed = 1000;
    for (auto _ : state) {
        GridGenerationData data = settings;
        Random::Seed(seed++);
        GenerateLevelData(data);
        auto connectors = LevelAssembler::PlanConnections(data);
        auto nodes = LevelAssembler::PlanMaze(data, kCore);
        benchmark::DoNotOptimize(connectors.data());
        benchmark::DoNotOptimize(nodes.data());
        state.PauseTiming();  // freeing a large level is not generation
        { [[maybe_unused]] auto gone = std::move(data); }
        nodes.clear();
        state.ResumeTiming();
    }
}

void Reference(benchmark::State& state) {
    GridGenerationData settings;
    settings.prepareAllCountsData(
        LevelFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    uint64_t seed = 1000;
    for (auto _ : state) {
        reference::ReferenceGenerator plain(settings);
        Random::Seed(seed++);
        plain.Generate();
        auto connectors = plain.PlanConnections();
        auto nodes = plain.PlanMaze(kCore);
        benchmark::DoNotOptimize(connectors.data());
        benchmark::DoNotOptimize(nodes.data());
    }
}

/// Seconds per iteration of each run, by benchmark name.
class Collector : public benchmark::ConsoleReporter {
public:
    Collector() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                seconds[run.run_name.function_name + "/" + run.run_name.args] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

std::string Name(const char* kind, int w, int h) {
    return std::string(kind) + "/" + std::to_string(w) + "/" + std::to_string(h);
}

}  // namespace

int main(int argc, char** argv) {
    bool fullReference = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--full-reference") == 0)
            fullReference = true;
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());

    using benchmark::kMillisecond;
    benchmark::RegisterBenchmark("Optimised", Optimised)->Args({10, 5})->Unit(kMillisecond)->MinTime(0.5);
    benchmark::RegisterBenchmark("Reference", Reference)->Args({10, 5})->Unit(kMillisecond)->MinTime(0.5);
    benchmark::RegisterBenchmark("Optimised", Optimised)->Args({100, 100})->Unit(kMillisecond)->MinTime(0.5);
    benchmark::RegisterBenchmark("Reference", Reference)->Args({100, 100})->Unit(kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Reference", Reference)->Args({200, 200})->Unit(kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("Reference", Reference)->Args({400, 400})->Unit(kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("Optimised", Optimised)
        ->Args({1000, 1000})
        ->Unit(kMillisecond)
        ->Iterations(5);
    if (fullReference)
        benchmark::RegisterBenchmark("Reference", Reference)
            ->Args({1000, 1000})
            ->Unit(kMillisecond)
            ->Iterations(1);

    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    const auto& t = collector.seconds;
    auto get = [&](const char* kind, int w, int h) {
        auto it = t.find(Name(kind, w, h));
        return it == t.end() ? 0.0 : it->second;
    };
    std::printf("\nRatios (one run):\n");
    const double o10 = get("Optimised", 10, 5), r10 = get("Reference", 10, 5);
    if (o10 > 0 && r10 > 0)
        std::printf("  10x5        reference / optimised = %8.2f   (target >= 1)\n", r10 / o10);
    const double o100 = get("Optimised", 100, 100), r100 = get("Reference", 100, 100);
    if (o100 > 0 && r100 > 0) std::printf("  100x100     reference / optimised = %8.2f\n", r100 / o100);
    const double o1000 = get("Optimised", 1000, 1000);
    double r1000 = get("Reference", 1000, 1000);
    bool extrapolated = false;
    const double r200 = get("Reference", 200, 200), r400 = get("Reference", 400, 400);
    if (r1000 == 0 && r200 > 0 && r400 > 0) {
        // Growth exponent of the reference between 40,000 and 160,000 cells, carried on to 10^6.
        const double exponent = std::log(r400 / r200) / std::log(4.0);
        r1000 = r400 * std::pow(1e6 / 160000.0, exponent);
        extrapolated = true;
        std::printf("  reference grows as n^%.2f between 200x200 and 400x400\n", exponent);
    }
    if (o1000 > 0 && r1000 > 0)
        std::printf("  1000x1000   reference / optimised = %8.1f   (target >= 100)%s  reference %.0f s\n",
                    r1000 / o1000, extrapolated ? "  [reference extrapolated]" : "", r1000);
    if (o1000 > 0 && o100 > 0)
        std::printf("  optimised   1000x1000 / 100x100   = %8.1f   (target <= 150; n grows 100x)\n",
                    o1000 / o100);
    return 0;
}
