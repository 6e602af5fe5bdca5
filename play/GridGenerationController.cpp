/*
 * Builds the level under this object when it starts. The settings of the current story or survival
 * level fill the shared data, the maze and node type steps then work on that data in turn, and the
 * last steps turn it into link and node objects. Each step builds on what earlier ones left in the
 * data, so the order in Start matters. Missing levels and templates are logged, and the build goes
 * on with what it has.
 */
#include "play/GridGenerationController.h"

#include <string>

#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/base/Log.h"
#include "grid/LevelAssembler.h"
#include "grid/MazeGenerator.h"
#include "grid/NodeTypePlacer.h"
#include "persistence/LevelSO.h"
#include "persistence/SurvivalLevelSO.h"
#include "play/AlertProximityController.h"
#include "play/ConnectionController.h"
#include "play/ConnectorController.h"
#include "survival/SurvivalGameManager.h"

namespace hb {

void GridGenerationController::Start() {
    // A recorded or replayed level grows from its own seed, whatever was drawn before.
    if (seed) Random::Seed(*seed);
    // The mode comes first because it decides which manager supplies the level settings.
    choseGameMode();
    choseProperLevelSettingsToPrepare();
    generateNodesList();
    mazeGeneration();
    calculateConnectors();
    calculateSteps();
    findOutNodesTypes();
    instantiateConnections();
    instantiateMaze();
    // Initialize comes last, so the links and nodes already exist when it runs.
    if (auto* alert = GetObject().GetComponent<AlertProximityController>()) alert->Initialize();
}

// Without a game manager the level counts as a story level.
void GridGenerationController::choseGameMode() {
    data.isSurvivalMode = GameManager::instance && GameManager::instance->IsInSurvivalMode();
}

void GridGenerationController::choseProperLevelSettingsToPrepare() {
    if (data.isSurvivalMode)
        prepareSurvivalLevelSettings();
    else
        prepareLevelSettings();
}

void GridGenerationController::prepareLevelSettings() {
    const LevelSO* level = GameManager::instance ? GameManager::instance->getCurrentLevel() : nullptr;
    if (level == nullptr) {
        // The level scene is entered only once a level is chosen; should that ever fail,
        // a default level beats a crash.
        Log::Error("GridGenerationController: no current story level; generating a default level");
        data.prepareAllCountsData(LevelSO{});
        return;
    }
    data.prepareAllCountsData(*level);
}

void GridGenerationController::prepareSurvivalLevelSettings() {
    const SurvivalLevelSO* level =
        SurvivalGameManager::instance ? SurvivalGameManager::instance->GetCurrentLevel() : nullptr;
    // A missing manager and a manager without a level both end here. Default settings give the
    // later steps something to work on, as on the story side.
    if (level == nullptr) {
        Log::Error("GridGenerationController: no current survival level; generating a default level");
        data.prepareAllCountsData(SurvivalLevelSO{});
        return;
    }
    data.prepareAllCountsData(*level);
}

// These wrappers make a helper around the shared data and drop it after one call, so a step's
// results have to be in the data for the next step to find them.
void GridGenerationController::generateNodesList() {
    MazeGenerator(data).generateNodesList();
}
void GridGenerationController::mazeGeneration() {
    MazeGenerator(data).mazeGeneration();
}
void GridGenerationController::calculateConnectors() {
    MazeGenerator(data).calculateConnectors();
}
void GridGenerationController::calculateSteps() {
    MazeGenerator(data).calculateSteps();
}
void GridGenerationController::findOutNodesTypes() {
    NodeTypePlacer(data).findOutNodesTypes();
}

Vec3 GridGenerationController::FindAngle(const Connector& con) const {
    return LevelAssembler::FindAngle(con);
}

Vec3 GridGenerationController::FindPositionOffset(const Connector& con) const {
    return LevelAssembler::FindPositionOffset(con);
}

// Without a current story level, isAlwaysVictory and actId keep the defaults of
// CoreTemplateChoice.
CoreTemplateChoice GridGenerationController::CurrentCoreChoice() const {
    CoreTemplateChoice choice;
    choice.hasUnbeatableCoreTemplate =
        static_cast<bool>(TemplateFor(NodeTemplateKind::unbeatableCoreNodePrefab).build);
    // Read in both game modes: the core's look follows the story level.
    if (const LevelSO* level = GameManager::instance ? GameManager::instance->getCurrentLevel() : nullptr) {
        choice.isAlwaysVictory = level->isAlwaysVictory;
        choice.actId = level->actId;
    }
    return choice;
}

// The enum value is the index, so nodeTemplates has to follow the order of NodeTemplateKind.
// Reordering one without the other would hand out the wrong template.
const Template& GridGenerationController::TemplateFor(NodeTemplateKind kind) const {
    return nodeTemplates[static_cast<size_t>(kind)];
}

Template& GridGenerationController::TemplateFor(NodeTemplateKind kind) {
    return nodeTemplates[static_cast<size_t>(kind)];
}

const Template& GridGenerationController::findOutWhatPrefabToChose(const HexModel& model) {
    return TemplateFor(NodeTypePlacer::findOutWhatPrefabToChose(data, model, CurrentCoreChoice()));
}

void GridGenerationController::instantiateConnections() {
    // A level without connectors needs no template, so a missing one is an error only when there
    // is something to link. Checking ahead of the loop gives one message instead of one per link.
    if (!connectorPrefab.build && !data.connectors.empty()) {
        Log::Error("GridGenerationController: no connector template; the level has no links");
        return;
    }
    Object& container = GetObject();
    const float s = LevelAssembler::kConnectorScale;
    for (const ConnectorPlacement& p : LevelAssembler::PlanConnections(data)) {
        // The link is created as a child of this object, so the scale, position and rotation set
        // next are relative to it.
        Object& link = GetWorld().Instantiate(connectorPrefab, &container);
        link.SetLocalScale({s, s, s});
        link.SetLocalPosition(p.localPosition);
        link.SetLocalRotationZ(p.angleZ);
        // The link gets its connector only after Instantiate has returned, so code that runs
        // during its creation cannot rely on it.
        if (auto* controller = link.GetComponent<ConnectorController>())
            controller->connector = p.connector;
        else
            Log::Error("GridGenerationController: the connector template has no ConnectorController");
    }
}

void GridGenerationController::instantiateMaze() {
    // The creation order is drawn first, then the objects are made in that order: the
    // order and the templates are the same as when each pick is followed by its node.
    for (const NodePlacement& p : LevelAssembler::PlanMaze(data, CurrentCoreChoice()))
        CreateNode(p.templateKind, p.localPosition, p.model->hex);
}

// The offset moves only the position. The cell handed on stays the model's own, and CreateNode
// uses it just for its error message.
Object* GridGenerationController::InstantiateNodeFromHex(const HexModel& hexModel, Hex offsetHex) {
    const NodeTemplateKind kind =
        NodeTypePlacer::findOutWhatPrefabToChose(data, hexModel, CurrentCoreChoice());
    return CreateNode(kind, (hexModel.hex + offsetHex).ToWorld(), hexModel.hex);
}

// Gives null when the kind has no template; otherwise the new node, placed under this object.
Object* GridGenerationController::CreateNode(NodeTemplateKind kind, Vec3 localPosition, Hex cell) {
    const Template& tmpl = TemplateFor(kind);
    if (!tmpl.build) {
        // Each kind has its own bit: a kind with value 3 gives 1u << 3, which is 8. The bit is
        // tested before the message and set after it, so a missing kind is reported once by this
        // controller, however many cells ask for it. Kind values must stay below 32 for the shift
        // to be valid.
        const uint32_t bit = 1u << static_cast<uint32_t>(kind);
        if ((missingTemplatesTold_ & bit) == 0)
            Log::Error("GridGenerationController: no " + std::string(NodeTemplateKindName(kind)) +
                       "; its nodes are not created (the first at " + cell.ToString() + ")");
        missingTemplatesTold_ |= bit;
        return nullptr;
    }
    Object& node = GetWorld().Instantiate(tmpl);  // at the origin, its creation steps done
    // The id is read once the node exists and is added to its name. A node without the component
    // is still placed, under its unchanged name.
    if (const auto* connection = node.GetComponent<ConnectionController>())
        node.SetName(node.GetName() + connection->GetNodeUniqId().ToString());
    else
        Log::Error("GridGenerationController: " + std::string(NodeTemplateKindName(kind)) +
                   " makes a node without a ConnectionController");
    // The parent is set before the scale and position, so the local values written last are the
    // ones that hold relative to this object.
    node.SetParent(&GetObject());
    const float s = LevelAssembler::kNodeScale;
    node.SetLocalScale({s, s, s});
    node.SetLocalPosition(localPosition);
    return &node;
}

}  // namespace hb
