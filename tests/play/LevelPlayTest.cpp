// Whole levels: the "Level" scene built headless from the content and played by the
// level bot through the pointer input, to a win, a loss by damage and a loss by the
// disconnection countdown, each with a fixed seed.

#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "core/StoryTestFixture.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/ui/Slider.h"
#include "persistence/ContentDatabase.h"
#include "persistence/LevelSO.h"
#include "play/AlertProximityController.h"
#include "play/ConnectionController.h"
#include "play/ConnectorController.h"
#include "play/DisconnectionController.h"
#include "play/GridGenerationController.h"
#include "play/LevelBot.h"
#include "scenes/LevelScene.h"
#include "scenes/ManagerTemplates.h"
#include "scenes/SceneCatalog.h"
#include "support/GameStateSetup.h"
#include "support/ShippedContent.h"

namespace hb {
namespace {

// Builds the level scene without a display and plays it to an end. One test loads the scenes
// itself and pushes a single tap; the others hand the game to the bot through Play and judge the
// returned result and the captured log. They share the level that SetUp fills in, which a test may
// change before playing, and fixed seeds keep the outcomes repeatable. The losing games are
// brought about by hooks in the options, which weaken the virus or retune it.
class LevelPlayTest : public ::testing::Test {
protected:
    test::TempFolders folders;
    LogCapture log;
    LevelSO level;  // act 1, not a tutorial

    void SetUp() override {
        ASSERT_NE(test::InstallShippedContent(), nullptr) << "content did not load";
        level.id = 3;
        level.actId = 1;
        level.gridWidth = 7;
        level.gridHeight = 4;
        level.securityNodesCount = 2;
        level.vulnerabilityNodesCount = 2;
        level.resourceNodesCount = 1;
    }
    // The installed content is global to the process, so it is removed here to keep it from
    // reaching later tests.
    void TearDown() override { ContentDatabase::Install(nullptr); }

    // The level is read at the time of the call, so a test has to make its changes to it before
    // calling this.
    LevelBotResult Play(uint64_t seed, const BotGameOptions& options = {}) {
        return PlayStoryLevelWithBot(level, seed, ManagerTemplates::Game(), options);
    }
};

TEST_F(LevelPlayTest, TheLevelSceneIsBuiltHeadlessFromTheContentAndTakesTaps) {
    Random::Seed(7);
    World world;
    // Scenes are loaded by name below, so they have to be registered first.
    SceneCatalog::RegisterAll(world, ManagerTemplates::Game());
    RegisterLevelScene(world, ManagerTemplates::Game());
    // The map scene comes first because the next lines need a living GameManager, and the level
    // must be current before the level scene loads.
    world.Scenes().LoadScene(scenes::kStoryModeMap);
    GameManager::instance->setCurrentLevel(&level);
    GameManager::instance->SetHelpPanelWasAppeared(true);  // else the first level's help panel takes the tap
    world.Scenes().LoadScene(scenes::kLevel);
    world.Frame(1.0f / 60.0f);

    Object* container = world.Find(kLevelContainerName);
    ASSERT_NE(container, nullptr);
    const auto* generator = container->GetComponent<GridGenerationController>();
    ASSERT_NE(generator, nullptr);
    int nodes = 0, links = 0;
    ConnectionController* start = nullptr;
    for (Object* child : container->GetChildren()) {
        if (auto* node = child->GetComponent<ConnectionController>()) {
            ++nodes;
            if (node->IsStartNode()) start = node;
            EXPECT_NE(child->GetName().find(node->GetNodeUniqId().ToString()), std::string::npos);
        }
        // A child counts as a link when it carries a ConnectorController; the comparison adds 1 or
        // 0.
        links += child->GetComponent<ConnectorController>() != nullptr;
    }
    // One object is expected for each planned cell and each planned connector, so both a skipped
    // and a doubled one change the totals.
    EXPECT_EQ(nodes, static_cast<int>(generator->data.inMazeWithStepsModel.size()));
    EXPECT_EQ(links, static_cast<int>(generator->data.connectors.size()));
    const auto* alert = container->GetComponent<AlertProximityController>();
    EXPECT_EQ(alert->nodesCount, nodes);
    EXPECT_TRUE(alert->coreNodeObject.IsAlive());
    ASSERT_TRUE(alert->proximityAlertSlider.IsAlive());
    // The slider's range ends at the alert limit, so a full bar means that the limit is reached.
    EXPECT_FLOAT_EQ(alert->proximityAlertSlider->MaxValue(),
                    static_cast<float>(alert->maxCircumspectionAlertPoints));
    // The countdown's slider exists from the beginning, but its object is switched off when the
    // level opens.
    EXPECT_FALSE(
        container->GetComponent<DisconnectionController>()->disconnectionSlider->GetObject().IsActiveSelf());

    // The start node sits at the container's origin, under the camera, and takes a tap.
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->GetObject().GetTransform().localPosition, (Vec3{0.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(start->isAvailable());
    world.Frame(1.0f / 60.0f);
    // The tap is given in screen coordinates, so it tests the whole way from the pointer through
    // the camera to the node, and not just the node's own handler.
    const Vec2 at = Camera::Main(world)->WorldToScreen(start->GetObject().GetWorldPosition());
    // Press and release are both queued before one frame, so a tap that begins and ends within a
    // single frame has to register.
    world.GetInput().PushPointerDown(0, at);
    world.GetInput().PushPointerUp(0, at);
    world.Frame(1.0f / 60.0f);
    EXPECT_TRUE(start->isConnected());
    // Connecting the start node already costs one alert point.
    EXPECT_EQ(alert->currentCircumspectionAlertPoints, 1);
}

TEST_F(LevelPlayTest, TheBotWinsALevelAndTheSameSeedPlaysTheSameGame) {
    const LevelBotResult first = Play(11);
    EXPECT_TRUE(first.won) << first.ending;
    EXPECT_EQ(first.ending, "won");
    EXPECT_GT(first.healthLeft, 0);
    // More than three turns rules out a level that is won almost at once.
    EXPECT_GT(first.turns, 3);
    EXPECT_TRUE(log.Contains("Here should go game ending part", LogLevel::Info))
        << "the win reached the story";
    // The second game runs in the same process, so state left over from the first would show up
    // here just as an unseeded random draw would.
    const LevelBotResult again = Play(11);
    EXPECT_EQ(again.turns, first.turns);
    EXPECT_EQ(again.alertPoints, first.alertPoints);
    EXPECT_EQ(again.healthLeft, first.healthLeft);
}

TEST_F(LevelPlayTest, AVirusOnItsLastLegsLosesByDamage) {
    level.vulnerabilityNodesCount = 0;  // nothing to heal on: the first strike ends it
    BotGameOptions weak;
    // With 1 health left, any strike of 1 or more ends the game.
    weak.beforePlay = [](World&) { test::WoundVirusTo(*GameManager::instance, 1); };
    const LevelBotResult r = Play(11, weak);
    EXPECT_FALSE(r.won);
    // Won and lost are separate flags, so a game that merely stopped would fail this check even
    // though it was not won.
    EXPECT_TRUE(r.lost);
    EXPECT_EQ(r.ending, "lost by damage");
    // The last strike may take more than the health that was left, so the check allows values
    // below zero.
    EXPECT_LE(r.healthLeft, 0);
    EXPECT_TRUE(log.Contains("here we should mark all levels as not completed and locked, besides first ones",
                             LogLevel::Info));
}

TEST_F(LevelPlayTest, AWatchfulNetworkCutsTheVirusOffByTheCountdown) {
    BotGameOptions watchful;
    // The tuning has to make the alert engage before the bot reaches the core; with the fixture's
    // unchanged level and the same seed, the bot otherwise wins.
    watchful.prepare = [](GameManager& game) {
        test::TuneVirus(game, [](VirusTuning& t) {
            t.alertProximityPercentage = 20;
            t.alertPointsPerComplexity = 0;
        });
    };
    const LevelBotResult r = Play(11, watchful);
    EXPECT_FALSE(r.won);
    EXPECT_TRUE(r.alertEngaged);
    EXPECT_EQ(r.ending, "lost by disconnection");
    // The points may pass the budget on the last step, so equality is not required.
    EXPECT_GE(r.disconnectionPoints, r.disconnectionBudget);
    EXPECT_TRUE(log.Contains("SECURITY ALERT MODE TURNED ON. ENGAGE DEFENCE PROTOCOLS", LogLevel::Info));
}

}  // namespace
}  // namespace hb
