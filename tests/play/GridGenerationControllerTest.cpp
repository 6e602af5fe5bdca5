// The generator on a level container in a real scene: the game's managers over the
// game's content, the content's node and connector templates.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/StoryTestFixture.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/base/Log.h"
#include "grid/HexVectorExtensions.h"
#include "grid/LevelAssembler.h"
#include "persistence/ContentDatabase.h"
#include "persistence/LevelSO.h"
#include "persistence/SurvivalLevelSO.h"
#include "play/AlertProximityController.h"
#include "play/ConnectionController.h"
#include "play/ConnectorController.h"
#include "play/GridGenerationController.h"
#include "play/NodeTemplates.h"
#include "scenes/ManagerTemplates.h"
#include "support/ShippedContent.h"
#include "survival/SurvivalGameManager.h"

namespace hb {
namespace {

// Runs the generator on a container in a world and compares the objects it creates with plans
// computed directly from the data steps. SetUp installs the content, creates the managers and
// makes a story level current; a test then sets the level's size and counts, builds the container
// and runs one frame, after which the created children are examined. The children come in a fixed
// order, links before nodes, and the comparisons index them by it. The last test stands apart from
// the fixture and has neither managers nor templates.
class GridGenerationControllerTest : public ::testing::Test {
protected:
    test::TempFolders folders;
    // Members are destroyed in reverse order, so the world goes before the temporary folders
    // declared above it.
    std::unique_ptr<World> worldOwner = std::make_unique<World>();
    World& world = *worldOwner;
    LevelSO storyLevel;

    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // content or a GameManager.
        ASSERT_NE(test::InstallShippedContent(), nullptr) << "content did not load";
        CreateLoader(world, ManagerTemplates::Game());
        ASSERT_TRUE(GameManager::instance);
        storyLevel.id = 3;
        storyLevel.actId = 2;
        // Tests change storyLevel after this call and expect the generator to see the new values,
        // so the manager has to hold this very object and not a copy taken here.
        GameManager::instance->setCurrentLevel(&storyLevel);
        GameManager::instance->SetGameModeForRun(GameMode::Story);
    }

    /// A level container as the level scene has it, with every template of the content.
    GridGenerationController& Container() {
        Object& container = world.CreateObject("LevelContainer");
        container.AddComponent<AlertProximityController>();
        auto& generator = container.AddComponent<GridGenerationController>();
        const ContentDatabase& content = *ContentDatabase::Get();
        // The loop counts from 0 up to evidencePrefab, so it covers the kinds only while their
        // values are contiguous and evidencePrefab is the last; a kind added after it would get no
        // template here.
        for (int k = 0; k <= static_cast<int>(NodeTemplateKind::evidencePrefab); ++k) {
            const auto kind = static_cast<NodeTemplateKind>(k);
            generator.TemplateFor(kind) = NodeTemplates::ForTemplateKind(content, kind);
        }
        // The connector has a field of its own outside the node kinds, so the loop above does not
        // fill it.
        generator.connectorPrefab = NodeTemplates::Connector();
        return generator;
    }
};

TEST_F(GridGenerationControllerTest, CreatesConnectorsThenNodesAsTheDataSays) {
    storyLevel.gridWidth = 14, storyLevel.gridHeight = 8;
    storyLevel.securityNodesCount = 3, storyLevel.spiderNodesCount = 1, storyLevel.vampireNodesCount = 1;
    storyLevel.vulnerabilityNodesCount = 3, storyLevel.resourceNodesCount = 3;

    // The same level from the data steps alone, for the same seed.
    GridGenerationData expected;
    expected.prepareAllCountsData(storyLevel);
    // The plan and the generator must start from the same random state. A draw added on one side
    // only, between seeding and planning, would shift the sequence and make the two levels differ.
    Random::Seed(77);
    GenerateLevelData(expected);
    const auto expectedLinks = LevelAssembler::PlanConnections(expected);
    // The options have to agree with the act and mode chosen in SetUp, because the planned
    // template kinds are compared with the created nodes below.
    const auto expectedNodes = LevelAssembler::PlanMaze(expected, {false, 2, false});

    GridGenerationController& generator = Container();
    // Seeding comes after the container is built, so draws made while building it cannot disturb
    // the match; the frame below then generates from the same state as the plan.
    Random::Seed(77);
    world.Frame(0.02f);

    const auto& children = generator.GetObject().GetChildren();
    // These are assertions and not expectations because the loops index the children by the
    // planned counts; a shorter list would be read past its end.
    ASSERT_EQ(children.size(), expectedLinks.size() + expectedNodes.size());
    ASSERT_EQ(generator.data.connectors.size(), expectedLinks.size());
    for (size_t i = 0; i < expectedLinks.size(); ++i) {
        const Object& link = *children[i];
        const auto* controller = link.GetComponent<ConnectorController>();
        ASSERT_NE(controller, nullptr) << i;
        // Positions and angles are compared exactly, without a tolerance, so the generator has to
        // place a link with the very values of the plan.
        EXPECT_EQ(controller->connector.first, expectedLinks[i].connector.first);
        EXPECT_EQ(controller->connector.second, expectedLinks[i].connector.second);
        EXPECT_EQ(link.GetTransform().localPosition, expectedLinks[i].localPosition);
        EXPECT_EQ(link.GetTransform().localRotationZ, expectedLinks[i].angleZ);
        EXPECT_EQ(link.GetTransform().localScale, (Vec3{0.02f, 0.02f, 0.02f}));
    }
    std::set<std::string> names;
    for (size_t i = 0; i < expectedNodes.size(); ++i) {
        const Object& node = *children[expectedLinks.size() + i];
        const auto* connection = node.GetComponent<ConnectionController>();
        ASSERT_NE(connection, nullptr) << i;
        const NodePlacement& want = expectedNodes[i];
        EXPECT_EQ(node.GetTransform().localPosition, want.localPosition);
        // Nodes are placed relative to the start cell. With the start at (3, 1), a model at (4, 1)
        // has to stand on cell (1, 0) of the container.
        EXPECT_EQ(HexVectorExtensions::ToHex(node.GetTransform().localPosition),
                  want.model->hex - expected.startNodeHex);
        EXPECT_EQ(node.GetTransform().localScale, (Vec3{1.6f, 1.6f, 1.6f}));
        const std::string kindName = "Node_" + std::string(NodeTemplates::ContentKindOf(want.templateKind));
        EXPECT_EQ(node.GetName(), kindName + connection->GetNodeUniqId().ToString());
        // insert reports false for a name already in the set, so two nodes sharing a name fail
        // here.
        EXPECT_TRUE(names.insert(node.GetName()).second);
        EXPECT_EQ(connection->IsCoreNode(), want.model->nodeType == NodeType::Core);
        EXPECT_EQ(connection->IsSpider(), want.templateKind == NodeTemplateKind::spiderNodePrefab);
        if (want.model->nodeType == NodeType::Start) {
            EXPECT_EQ(node.GetTransform().localPosition, (Vec3{0, 0, 0}));
            EXPECT_TRUE(connection->isAvailable());
        }
    }
    // This list is empty after the frame, so a check on the generated cells has to read
    // inMazeWithStepsModel, as the survival test does.
    EXPECT_TRUE(generator.data.resultMazeWithAllDataSetUp.empty());
    EXPECT_EQ(generator.data.spiderNodesCount, expected.spiderNodesCount);
    EXPECT_EQ(generator.data.vampireNodesCount, expected.vampireNodesCount);
    // The alert counts nodes only; the links are children of the same container but must not be
    // included.
    EXPECT_EQ(generator.GetObject().GetComponent<AlertProximityController>()->nodesCount,
              static_cast<int>(expectedNodes.size()));
}

TEST_F(GridGenerationControllerTest, OneCellMazeMakesOneNodeAndNoLink) {
    // No seed is set, because the expectations must hold whatever is drawn: a single cell has no
    // neighbour to link to and is itself the origin.
    storyLevel.gridWidth = 1, storyLevel.gridHeight = 1;
    GridGenerationController& generator = Container();
    world.Frame(0.02f);
    const auto& children = generator.GetObject().GetChildren();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_NE(children[0]->GetComponent<ConnectionController>(), nullptr);
    EXPECT_EQ(children[0]->GetTransform().localPosition, (Vec3{0, 0, 0}));
}

TEST_F(GridGenerationControllerTest, SurvivalModeReadsTheSurvivalLevelAndPlacesEvidence) {
    ASSERT_TRUE(SurvivalGameManager::instance);
    SurvivalLevelSO blueprint;
    blueprint.gridWidth = 6, blueprint.gridHeight = 6;
    blueprint.evidenceNodesCount = 2, blueprint.securityNodesCount = 1;
    // The manager is given the address of a local, so the frame has to run while blueprint is
    // still in scope.
    SurvivalGameManager::instance->currentLevel = &blueprint;
    GameManager::instance->SetGameModeForRun(GameMode::Survival);
    // The capture has to exist before the frame, or the trace line with the width would be missed.
    LogCapture log;
    GridGenerationController& generator = Container();
    world.Frame(0.02f);
    EXPECT_TRUE(generator.data.isSurvivalMode);
    EXPECT_EQ(generator.data.gridWidth, 6);
    EXPECT_TRUE(log.Contains("gridWidth: 6", LogLevel::Trace));
    int evidence = 0;
    // Evidence is counted twice, first in the planned cells and then among the created objects, so
    // a cell that was planned but never instantiated shows up as a difference. Each comparison
    // adds 1 when true.
    for (const HexModel& m : generator.data.inMazeWithStepsModel)
        evidence += m.nodeType == NodeType::Evidence;
    EXPECT_EQ(evidence, 2);
    int evidenceNodes = 0;
    // rfind with position 0 matches only at the start of the name, which is the kind followed by
    // the node's id.
    for (const Object* child : generator.GetObject().GetChildren())
        evidenceNodes += child->GetName().rfind("Node_evidence", 0) == 0;
    EXPECT_EQ(evidenceNodes, 2);
}

TEST(GridGenerationControllerAlone, WithoutALevelItLogsAndMakesTheDefaultLevel) {
    World world;
    LogCapture log;
    auto& generator = world.CreateObject("LevelContainer").AddComponent<GridGenerationController>();
    world.Frame(0.02f);
    EXPECT_TRUE(log.ContainsFragment("no current story level"));
    EXPECT_EQ(generator.data.gridWidth, 10);
    EXPECT_EQ(generator.data.gridHeight, 5);
    // The maze is still planned without a level; only the creation of objects depends on the
    // templates.
    EXPECT_FALSE(generator.data.inMazeWithStepsModel.empty());
    // No templates were given: nothing is created, and each missing one is told.
    EXPECT_TRUE(generator.GetObject().GetChildren().empty());
    EXPECT_TRUE(log.ContainsFragment("no startNodePrefab"));
}

}  // namespace
}  // namespace hb
