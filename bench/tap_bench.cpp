// One tap on a node of levels of growing size: the connection with its neighbourhood
// updates (the neighbours opened, the links lit) and the rise of the suspicion count.
// Neighbourhood queries go through the physics index, so the cost of a tap must not
// grow with the level: compare the figures of one run (50 / 5,000 / 50,000 nodes).
//
// The levels are the game's own: the "Level" logic built from the content and generated
// by the level generator from a story level record of the right grid size, with only
// plain nodes. Each timed tap finds the node under the pointer through the physics index
// and delivers the press and release to it, as the pointer input does; nodes are tapped
// in breadth-first order from the start, so each is available when its turn comes.
//
// Goal: a tap on the 50,000-node level within 1.2x of a tap on the 50-node level; the
// program prints the ratios and exits 1 when the goal is missed.

#include <benchmark/benchmark.h>
#include <utility>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <queue>
#include <unordered_map>
#include <vector>

#include "core/GameManager.h"
#include "engine/CircleCollider.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "grid/Hex.h"
#include "persistence/ContentDatabase.h"
#include "persistence/LevelSO.h"
#include "play/AlertProximityController.h"
#include "play/ConnectionController.h"
#include "play/NodeInput.h"
#include "scenes/LevelScene.h"
#include "scenes/ManagerTemplates.h"
#include "survival/GameServerSettings.h"

namespace hb {
namespace {

/// A generated level of about `nodes` plain nodes, and the order to tap them in.
class TapLevel {
public:
    explicit TapLevel(int nodes) {
        Random::Seed(static_cast<uint64_t>(nodes));
        // 70 % of the grid becomes the maze.
        const int cells = nodes * 10 / 7 + 1;
        level_.gridWidth = std::max(2, static_cast<int>(std::sqrt(static_cast<double>(cells) * 1.3)));
        level_.gridHeight = std::max(1, cells / level_.gridWidth);
        level_.id = 3;
        GameServerSettings::Current().offline = true;  // a story level: no survival requests
        CreateLoader(world_, ManagerTemplates::Game());
        GameManager& game = *GameManager::instance;
        game.SetGameModeForRun(GameMode::Story);
        game.setCurrentLevel(&level_);
        VirusTuning calm = game.Tuning();
        calm.alertProximityPercentage = 1000;  // no alert: every tap is a plain connection
        game.SetTuning(calm);
        for (const char* type : {"empty", "resource", "security", "vulnareability", "core", "systemAlert"})
            game.SetNodeShown(type);
        BuildLevelScene(world_);
        world_.Frame(1.0f / 60.0f);  // generated
        world_.Frame(1.0f / 60.0f);  // every node started
        alert_ = world_.FindObjectOfType<AlertProximityController>();
        OrderTaps();
        // The physics index is built at the first query after the level was made (in
        // play, the cost preview's point under the pointer, every frame); its cells grow
        // to the neighbourhoods the taps ask for. Both before the clock starts.
        world_.GetPhysics().OverlapSphere({}, 4.0f);
    }

    /// The interface test a release makes, at the middle of the screen.
    size_t UiTest() { return world_.GetInput().RaycastUi({960.0f, 540.0f}).size(); }

    int NodeCount() const { return alert_->nodesCount; }
    bool Exhausted() const { return next_ >= order_.size(); }

    /// The player's tap on the next node: the hit test, then press and release.
    void TapNext() {
        const Vec3 at = order_[next_++];
        CircleCollider* hit = world_.GetPhysics().ColliderAt(at);
        // The node's pointer input takes the press and release, as the engine would deliver them.
        NodeInput* input = hit ? hit->GetObject().GetComponent<NodeInput>() : nullptr;
        if (input == nullptr) return;
        const PointerEventData press{};
        input->OnPointerDown(press);
        input->OnPointerUp(press);
    }
    int Suspicion() const { return alert_->currentCircumspectionAlertPoints; }

private:
    void OrderTaps() {
        std::unordered_map<Hex, Vec3> byCell;
        Hex start{};
        for (Object* child : alert_->GetObject().GetChildren())
            if (auto* node = child->GetComponent<ConnectionController>()) {
                const Hex cell = Hex::FromWorld(std::as_const(*child).GetTransform().localPosition);
                byCell[cell] = child->GetWorldPosition();
                if (node->IsStartNode()) start = cell;
            }
        std::unordered_map<Hex, bool> seen{{start, true}};
        std::queue<Hex> queue;
        queue.push(start);
        while (!queue.empty()) {
            const Hex h = queue.front();
            queue.pop();
            order_.push_back(byCell[h]);
            for (Hex n : h.Neighbours())
                if (byCell.count(n) && !seen[n]) {
                    seen[n] = true;
                    queue.push(n);
                }
        }
    }

    World world_;
    LevelSO level_;
    AlertProximityController* alert_ = nullptr;
    std::vector<Vec3> order_;
    size_t next_ = 0;
};

/// The game's content and a scratch data folder, once for the whole run.
void PrepareOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    Log::SetConsoleLevel(LogLevel::Error);
    std::string pattern = (std::filesystem::temp_directory_path() / "hexbreach-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) Files::SetPersistentDataPath(pattern);
    Preferences::Reload();
    ContentLoadResult loaded = ContentDatabase::Load(Files::ResourcePath());
    ContentDatabase::Install(std::move(loaded.database));
}

void BM_Tap(benchmark::State& state) {
    PrepareOnce();
    const int wanted = static_cast<int>(state.range(0));
    auto level = std::make_unique<TapLevel>(wanted);
    const int before = level->Suspicion();
    for (auto _ : state) {
        if (level->Exhausted()) {
            state.PauseTiming();
            level.reset();
            level = std::make_unique<TapLevel>(wanted);
            state.ResumeTiming();
        }
        level->TapNext();
    }
    state.counters["nodes"] = level->NodeCount();
    // Taps that reach the rules raise the suspicion: a tap that does nothing is a broken bench.
    if (level->Suspicion() <= 0) state.SkipWithError("the taps changed nothing on the level");
    benchmark::DoNotOptimize(level->Suspicion() - before);
}

// The engine's interface test that every release asks for (is the pointer over the HUD?),
// on the same levels, alone: it walks the canvases only, so it must not grow with the level.
void BM_UiTest(benchmark::State& state) {
    PrepareOnce();
    TapLevel level(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(level.UiTest());
    state.counters["nodes"] = level.NodeCount();
}

BENCHMARK(BM_Tap)->Arg(50)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiTest)->Arg(50)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// Keeps every run's time per iteration, by name, beside the console's table (the median
// of the repetitions when there are any).
class Collect : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            if (run.run_type == Run::RT_Iteration && !seconds.count(run.run_name.str()))
                seconds[run.run_name.str()] = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                seconds[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace
}  // namespace hb

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    hb::Collect report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    const auto small = report.seconds.find("BM_Tap/50");
    const auto large = report.seconds.find("BM_Tap/50000");
    if (small == report.seconds.end() || large == report.seconds.end()) return 0;  // filtered out
    if (const auto middle = report.seconds.find("BM_Tap/5000"); middle != report.seconds.end())
        std::printf("tap on 5,000 nodes / on 50: %.2fx\n", middle->second / small->second);
    const double ratio = large->second / small->second;
    const bool met = ratio <= 1.2;
    std::printf("tap on 50,000 nodes / on 50: %.2fx (goal <= 1.2x)%s\n", ratio, met ? "" : "  MISSED");
    return met ? 0 : 1;
}
