#pragma once
// GridGenerationController: the level generator on the level container. When the level
// scene starts it reads the current level record of the game mode, grows the maze,
// numbers and types its cells, creates the connector objects and then the node objects
// as children of the container (start node at the origin), and initialises the alert.
//
// The data (counters, maze, models, links) are its GridGenerationData member; the steps
// themselves live in grid/ (MazeGenerator, NodeTypePlacer, LevelAssembler) and run
// without a scene. The templates are set by the level scene's builder.

#include <array>
#include <cstdint>
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Template.h"
#include "grid/Connector.h"
#include "grid/GridGenerationData.h"
#include "grid/HexModel.h"
#include "grid/NodeTemplateKind.h"

namespace hb {

class Object;

class GridGenerationController : public Component {
public:
    /// The counters, maze, models and links of the level being generated.
    GridGenerationData data;
    /// Node templates, one per NodeTemplateKind (indexed by it); the unbeatable core's
    /// may be left empty.
    std::array<Template, kNodeTemplateKindCount> nodeTemplates;
    Template connectorPrefab;
    /// When set, Start seeds the random source with it first (a recorded or replayed run,
    /// play/LevelRun.h), so the maze is the seed's whatever was drawn before.
    std::optional<uint64_t> seed;

    /// The whole generation, once, when the level scene starts.
    void Start() override;

    // Settings.
    void choseGameMode();
    void choseProperLevelSettingsToPrepare();
    /// From GameManager's current story level.
    void prepareLevelSettings();
    /// From SurvivalGameManager's current survival level.
    void prepareSurvivalLevelSettings();

    // The data steps, in the order Start runs them.
    void generateNodesList();
    void mazeGeneration();
    void calculateConnectors();
    void calculateSteps();
    void findOutNodesTypes();

    // Objects.
    void instantiateConnections();
    /// Creates every node of resultMazeWithAllDataSetUp in random order; the list is empty after.
    void instantiateMaze();
    /// Creates one node object for `hexModel` at (hex + offsetHex), choosing its template
    /// (which may take a spider or vampire counter). nullptr when the template is missing.
    Object* InstantiateNodeFromHex(const HexModel& hexModel, Hex offsetHex);
    /// The template for a cell, chosen as the node is created.
    const Template& findOutWhatPrefabToChose(const HexModel& model);
    Vec3 FindAngle(const Connector& con) const;
    Vec3 FindPositionOffset(const Connector& con) const;

    /// The template of `kind`.
    const Template& TemplateFor(NodeTemplateKind kind) const;
    Template& TemplateFor(NodeTemplateKind kind);
    /// What the core's template depends on, from the current story level.
    CoreTemplateChoice CurrentCoreChoice() const;

private:
    Object* CreateNode(NodeTemplateKind kind, Vec3 localPosition, Hex cell);

    uint32_t missingTemplatesTold_ = 0;  // one bit per NodeTemplateKind already logged
};

}  // namespace hb
