// One frame of a level (update and draw, SDL's software renderer, 1920 x 1080) on a level
// of about 60 nodes and one of about 600, beside a bare loop that issues the very same
// textured copies and texts straight to SDL (what the renderer itself costs). Compare
// BM_LevelFrame/N with BM_BareCopies/N of the same N in one run: the target is a game
// frame within 2x of the bare loop. The bare loop issues the draw list the drawer built
// for the level's last frame, again and again.
//
// The levels are made once and kept for every run; main() tears them down before the
// program's static objects go (the audio back end a level's sources stop on is one).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/sdl/DrawList.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/SceneDrawer.h"
#include "persistence/ContentDatabase.h"
#include "persistence/LevelSO.h"
#include "play/ConnectionController.h"
#include "play/LevelBot.h"
#include "scenes/LevelScene.h"
#include "scenes/ManagerTemplates.h"
#include "scenes/SceneCatalog.h"
#include "survival/GameServerSettings.h"

namespace hb {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A level of `width` x `height` cells, played for a few taps so that every look shows.
class LevelRig {
public:
    LevelRig(int width, int height) : renderer_(1920, 1080) {
        std::string pattern = (std::filesystem::temp_directory_path() / "hexbreach-bench-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        Files::SetPersistentDataPath(root_);
        Files::SetResourcePath({});  // the build's content/
        Preferences::Reload();
        if (!ContentDatabase::Get()) {
            ContentLoadResult loaded = ContentDatabase::Load(Files::ResourcePath());
            ContentDatabase::Install(std::move(loaded.database));
        }
        Random::Seed(3);
        world_ = std::make_unique<World>();
        SceneCatalog::RegisterAll(*world_, ManagerTemplates::Game());
        RegisterLevelScene(*world_, ManagerTemplates::Game());
        world_->Scenes().LoadScene(scenes::kStoryModeMap);
        world_->Frame(kFrame);
        const LevelSO* model = ContentDatabase::Get()->FindLevel(4);
        level_ = *model;
        level_.gridWidth = width;
        level_.gridHeight = height;
        const int cells = width * height;
        // Keep the mix of node kinds of the model level.
        level_.securityNodesCount = cells / 12;
        level_.resourceNodesCount = cells / 14;
        level_.vulnerabilityNodesCount = cells / 12;
        GameManager& game = *GameManager::instance;
        game.setCurrentLevel(&level_);
        VirusTuning tough = game.Tuning();
        tough.baseHealth = 1000;  // the bot must not lose early
        game.SetTuning(tough);
        game.RecomputeVirusParams();
        world_->SetRenderer(&renderer_);
        world_->Scenes().LoadScene(scenes::kLevel);
        world_->Frame(kFrame);
        world_->Frame(kFrame);
        LevelBot(*world_).Play(12);
        for (int i = 0; i < 90; ++i) world_->Frame(kFrame);  // the animations settle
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
    int Nodes() const {
        int n = 0;
        for (Object* o : world_->AllObjects()) n += o->GetComponent<ConnectionController>() != nullptr;
        return n;
    }

private:
    std::filesystem::path root_;
    OffscreenRenderer renderer_;
    std::unique_ptr<World> world_;
    LevelSO level_;
};

// Grid sizes that give about 60 and about 600 nodes.
std::pair<int, int> GridFor(int nodes) {
    return nodes <= 60 ? std::pair{12, 7} : std::pair{35, 25};
}

std::map<int, std::unique_ptr<LevelRig>>& Rigs() {
    static std::map<int, std::unique_ptr<LevelRig>> rigs;
    return rigs;
}

LevelRig& Rig(int nodes) {
    auto& rig = Rigs()[nodes];
    if (!rig) {
        Log::SetConsoleLevel(LogLevel::Error);
        auto [w, h] = GridFor(nodes);
        rig = std::make_unique<LevelRig>(w, h);
    }
    return *rig;
}

void BM_LevelFrame(benchmark::State& state) {
    LevelRig& rig = Rig(static_cast<int>(state.range(0)));
    for (auto _ : state) rig.GetWorld().Frame(kFrame);
    state.counters["nodes"] = rig.Nodes();
    state.counters["copies"] = static_cast<double>(rig.Renderer().Drawer().LastStats().images +
                                                   rig.Renderer().Drawer().LastStats().texts);
}

void BM_BareCopies(benchmark::State& state) {
    LevelRig& rig = Rig(static_cast<int>(state.range(0)));
    rig.GetWorld().Frame(kFrame);
    DrawList recorded = rig.Renderer().Drawer().LastList();
    // The copies alone: a screen effect that happens to show in this frame (the camera
    // glitch, a damage jolt) is a pass of its own, not what the renderer costs per copy.
    std::erase_if(recorded.commands, [](const DrawCommand& c) {
        return c.kind == DrawCommand::Kind::Glitch || c.kind == DrawCommand::Kind::Distort;
    });
    for (auto _ : state) rig.Renderer().Submit(recorded);
    state.counters["nodes"] = rig.Nodes();
    state.counters["copies"] = static_cast<double>(recorded.CopyCount());
}

BENCHMARK(BM_LevelFrame)->Arg(60)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCopies)->Arg(60)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hb

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    hb::GameServerSettings::Current().offline = true;  // story levels: no survival requests
    benchmark::RunSpecifiedBenchmarks();
    hb::Rigs().clear();  // while everything the worlds use is still there
    benchmark::Shutdown();
    return 0;
}
