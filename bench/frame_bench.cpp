// One frame of a level (update and draw, SDL's software renderer, 1920 x 1080) on a level
// of about 60 nodes and one of about 600, beside a bare loop that issues the very same
// textured copies and texts straight to SDL (what the renderer itself costs), in one run:
//
//   BM_LevelFrame/N      a frame in which the board moves (the camera nudged by a hair, as
//                        in a drag), so it is drawn whole: update, build, draw
//   BM_BareCopies/N      the copies of that frame as a plain list (no board kept, no screen
//                        passes), issued and flushed the same way, with no game
//   BM_LevelIdleFrame/N  a frame with nothing moving: the kept board and what lies over it
//   BM_FrameBesideBare/N the first two in turn, frame by frame (the figures judged)
//
// Goals, checked at the end (the program exits 1 when one is missed): the 60-node frame
// within 16.7 ms (60 frames a second) and within 1.5x of its bare list, and the bare
// list faster than the game's frame.
//
// The level is scenes/FrameBenchLevel.h's (the web page measures its frame on the same one,
// bench/web/frame). The levels are made once and kept; only one lives at a time, since the managers of a
// level are reached through their `instance` and a second level would take them over.
// main() tears the last one down before the program's static objects go (the audio back
// end a level's sources stop on is one).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/sdl/DrawList.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/SceneDrawer.h"
#include "persistence/ContentDatabase.h"
#include "scenes/FrameBenchLevel.h"
#include "scenes/ManagerTemplates.h"
#include "scenes/SceneCatalog.h"
#include "survival/GameServerSettings.h"

namespace hb {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The frame benchmark's level of about `nodes` nodes, played for a few taps so that every look
// shows, in a data folder of its own.
class LevelRig {
public:
    explicit LevelRig(int nodes) : renderer_(1920, 1080) {
        std::string pattern = (std::filesystem::temp_directory_path() / "hexbreach-bench-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        Files::SetPersistentDataPath(root_);
        Files::SetResourcePath({});  // the build's content/
        Preferences::Reload();
        if (!ContentDatabase::Get()) {
            ContentLoadResult loaded = ContentDatabase::Load(Files::ResourcePath());
            ContentDatabase::Install(std::move(loaded.database));
        }
        world_ = std::make_unique<World>();
        SceneCatalog::RegisterAll(*world_, ManagerTemplates::Game());
        world_->SetRenderer(&renderer_);
        level_ = *FrameBenchLevel::Make(nodes);
        FrameBenchLevel::Open(*world_, level_, kFrame);
    }
    ~LevelRig() {
        world_.reset();
        Files::SetPersistentDataPath({});
        Files::SetResourcePath({});
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    World& GetWorld() { return *world_; }
    OffscreenRenderer& Renderer() { return renderer_; }
    int Nodes() const { return FrameBenchLevel::CountNodes(*world_); }

private:
    std::filesystem::path root_;
    OffscreenRenderer renderer_;
    std::unique_ptr<World> world_;
    LevelSO level_;
};

std::map<int, std::unique_ptr<LevelRig>>& Rigs() {
    static std::map<int, std::unique_ptr<LevelRig>> rigs;
    return rigs;
}

LevelRig& Rig(int nodes) {
    auto& rigs = Rigs();
    std::erase_if(rigs, [&](const auto& entry) { return entry.first != nodes; });
    auto& rig = rigs[nodes];
    if (!rig) {
        Log::SetConsoleLevel(LogLevel::Error);
        rig = std::make_unique<LevelRig>(nodes);
    }
    return *rig;
}

void Counters(benchmark::State& state, LevelRig& rig, size_t copies) {
    state.counters["nodes"] = rig.Nodes();
    state.counters["copies"] = static_cast<double>(copies);
}

// The camera a hair to one side and back, frame by frame: every world quad moves.
void Nudge(World& world, uint64_t frame) {
    FrameBenchLevel::Nudge(world, frame);
}

void BM_LevelFrame(benchmark::State& state) {
    LevelRig& rig = Rig(static_cast<int>(state.range(0)));
    uint64_t frame = 0;
    for (auto _ : state) {
        Nudge(rig.GetWorld(), frame++);
        rig.GetWorld().Frame(kFrame);
    }
    if (rig.Renderer().Drawer().LastStats().keptBoard) state.SkipWithError("the moving board was kept");
    Counters(state, rig, rig.Renderer().Drawer().LastList().CopyCount());
}

// The copies of the level's frame as a plain list.
DrawList PlainList(LevelRig& rig) {
    Nudge(rig.GetWorld(), 0);
    rig.GetWorld().Frame(kFrame);
    DrawList plain = rig.Renderer().Drawer().LastList();
    // The copies alone: a screen effect that happens to show in this frame (the camera
    // glitch, a damage jolt) is a pass of its own, not what the renderer costs per copy;
    // and a plain list keeps no board.
    std::erase_if(plain.commands, [](const DrawCommand& c) {
        return c.kind == DrawCommand::Kind::Glitch || c.kind == DrawCommand::Kind::Distort;
    });
    plain.boardEnd = 0;
    return plain;
}

void BM_BareCopies(benchmark::State& state) {
    LevelRig& rig = Rig(static_cast<int>(state.range(0)));
    const DrawList plain = PlainList(rig);
    for (auto _ : state) rig.Renderer().Submit(plain);
    Counters(state, rig, plain.CopyCount());
}

// The two above, frame by frame in turn, so that a machine whose load changes during the
// run weighs on both alike: the ratio the goals judge.
void BM_FrameBesideBare(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    LevelRig& rig = Rig(static_cast<int>(state.range(0)));
    DrawList plain = PlainList(rig);
    Clock::duration game{}, bare{};
    uint64_t frame = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        Nudge(rig.GetWorld(), frame++);
        rig.GetWorld().Frame(kFrame);
        const auto b = Clock::now();
        rig.Renderer().Submit(plain);
        const auto c = Clock::now();
        game += b - a;
        bare += c - b;
    }
    const double n = static_cast<double>(std::max<uint64_t>(frame, 1));
    state.counters["frame_ms"] = std::chrono::duration<double, std::milli>(game).count() / n;
    state.counters["bare_ms"] = std::chrono::duration<double, std::milli>(bare).count() / n;
    state.counters["ratio"] = std::chrono::duration<double>(game).count() /
                              std::max(std::chrono::duration<double>(bare).count(), 1e-9);
}

void BM_LevelIdleFrame(benchmark::State& state) {
    LevelRig& rig = Rig(static_cast<int>(state.range(0)));
    for (auto _ : state) rig.GetWorld().Frame(kFrame);
    if (!rig.Renderer().Drawer().LastStats().keptBoard) state.SkipWithError("the idle board was not kept");
    Counters(state, rig, rig.Renderer().Drawer().LastList().CopyCount());
}

// Each level size in turn, so that a level is made once for its three.
BENCHMARK(BM_LevelFrame)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCopies)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelIdleFrame)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameBesideBare)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFrame)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCopies)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelIdleFrame)->Arg(600)->Unit(benchmark::kMillisecond);

// Keeps every run's counters, by name, beside the console's table.
class Collect : public benchmark::ConsoleReporter {
public:
    std::map<std::string, benchmark::UserCounters> counters;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                counters[run.benchmark_name()] = run.counters;
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace
}  // namespace hb

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    hb::GameServerSettings::Current().offline = true;  // story levels: no survival requests
    hb::Collect report;
    benchmark::RunSpecifiedBenchmarks(&report);
    hb::Rigs().clear();  // while everything the worlds use is still there
    benchmark::Shutdown();
    const auto judged = report.counters.find("BM_FrameBesideBare/60");
    if (judged == report.counters.end()) return 0;  // filtered out
    const double frameMs = judged->second["frame_ms"];
    const double ratio = judged->second["ratio"];
    bool ok = true;
    auto verdict = [&](bool met) {
        ok = ok && met;
        return met ? "" : "  MISSED";
    };
    std::printf("60-node frame: %.2f ms (goal <= 16.7 ms)%s\n", frameMs, verdict(frameMs <= 16.7));
    std::printf("60-node frame / its bare list: %.2fx (goal > 1.0x and <= 1.5x)%s\n", ratio,
                verdict(ratio > 1.0 && ratio <= 1.5));
    return ok ? 0 : 1;
}
