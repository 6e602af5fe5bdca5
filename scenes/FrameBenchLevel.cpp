/*
 * Builds a repeatable level for measuring frames and brings a world to the point where measuring
 * can start. Make derives the level from a model in the content; Open loads it, lets the bot play
 * and waits; Nudge then moves the camera once per measured frame. Open needs the level to stay
 * alive, as the game keeps its address.
 */
#include "scenes/FrameBenchLevel.h"

#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "persistence/ContentDatabase.h"
#include "play/ConnectionController.h"
#include "play/LevelBot.h"

namespace hb::FrameBenchLevel {

namespace {

constexpr int kModelLevel = 4;

// Grid sizes that give about 60 and about 600 nodes.
std::pair<int, int> GridFor(int nodes) {
    // 12 x 7 is 84 cells and 35 x 25 is 875. Any request above 60 gets the large grid.
    return nodes <= 60 ? std::pair{12, 7} : std::pair{35, 25};
}

}  // namespace

std::optional<LevelSO> Make(int nodes) {
    const ContentDatabase* db = ContentDatabase::Get();
    const LevelSO* model = db ? db->FindLevel(kModelLevel) : nullptr;
    if (!model) return std::nullopt;
    // A copy, so the content's own level stays unchanged.
    LevelSO level = *model;
    auto [width, height] = GridFor(nodes);
    level.gridWidth = width;
    level.gridHeight = height;
    const int cells = width * height;
    // Keep the mix of node kinds of the model level.
    level.securityNodesCount = cells / 12;
    // Whole-number division: 84 cells give 6 resource nodes, 875 give 62.
    level.resourceNodesCount = cells / 14;
    level.vulnerabilityNodesCount = cells / 12;
    return level;
}

void Open(World& world, LevelSO& level, float frameSeconds) {
    // Seeded before any scene loads, so that whatever loading draws at random repeats from run to
    // run.
    Random::Seed(kSeed);
    world.Scenes().LoadScene(scenes::kStoryModeMap);
    world.Frame(frameSeconds);
    GameManager& game = *GameManager::instance;
    game.setCurrentLevel(&level);
    VirusTuning tough = game.Tuning();
    tough.baseHealth = 1000;  // the bot must not lose early
    game.SetTuning(tough);
    // The changed tuning must reach the virus before the level scene loads.
    game.RecomputeVirusParams();
    world.Scenes().LoadScene(scenes::kLevel);
    world.Frame(frameSeconds);
    world.Frame(frameSeconds);
    LevelBot(world).Play(kBotTaps);
    for (int i = 0; i < kSettleFrames; ++i) world.Frame(frameSeconds);
}

void Nudge(World& world, uint64_t frame) {
    if (Camera* camera = Camera::Main(world)) {
        Vec3 p = camera->GetObject().GetTransform().localPosition;
        // Frame 0 moves right and frame 1 back, so consecutive frames do not let the camera drift.
        p.x += (frame % 2 == 0 ? 0.001f : -0.001f);
        camera->GetObject().SetLocalPosition(p);
    }
}

int CountNodes(World& world) {
    int n = 0;
    for (Object* o : world.AllObjects()) n += o->GetComponent<ConnectionController>() != nullptr;
    return n;
}

}  // namespace hb::FrameBenchLevel
