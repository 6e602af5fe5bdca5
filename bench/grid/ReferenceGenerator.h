#pragma once
// The level generator written step by step as the game describes it, with plain lists
// and list scans: removing the first equal wall, de-duplicating links and finding a
// model by its cell each walk a list, and the n-th member of a set is found by walking
// the set. It is the yardstick for the generator in grid/: for the same random draws
// both give the same maze, types, links and creation order (tests/grid checks it), and
// bench_grid measures how much faster the real one is.

#include <memory>
#include <unordered_map>
#include <vector>

#include "grid/Connector.h"
#include "grid/GridGenerationData.h"
#include "grid/Hex.h"
#include "grid/HexModel.h"
#include "grid/LevelAssembler.h"
#include "grid/NodeTemplateKind.h"

namespace hb::reference {

/// The plain form of a cell shared by several lists: a reference-counted model.
using HexModelPtr = std::shared_ptr<HexModel>;

/// A hash set that enumerates in insertion order: a list of cells beside a hash index.
class PlainHexSet {
public:
    bool Add(Hex h);
    bool Contains(Hex h) const { return position_.count(h) != 0; }
    bool Remove(Hex h) { return position_.erase(h) != 0; }
    int Count() const { return static_cast<int>(position_.size()); }
    /// Walks the set to its n-th member, as enumerating a hash set does.
    Hex ElementAt(int n) const;
    std::vector<Hex> ToVector() const;

private:
    bool IsCurrent(size_t i) const {
        auto it = position_.find(order_[i]);
        return it != position_.end() && it->second == i;
    }
    std::vector<Hex> order_;
    std::unordered_map<Hex, size_t> position_;
};

class ReferenceGenerator {
public:
    /// Takes the counters, grid size and mode from settings already prepared.
    explicit ReferenceGenerator(const GridGenerationData& settings);

    int securityNodesCount, securityNodesL2Count, securityNodesL3Count;
    int spiderNodesCount, vampireNodesCount;
    int vulnerabilityNodesCount, vulnerabilityNodesL2Count, vulnerabilityNodesL3Count;
    int resourceNodesCount, resourceNodesL2Count, resourceNodesL3Count;
    int evidenceNodeCount;
    int gridWidth, gridHeight;
    bool isSurvivalMode;
    bool coreNodeSet = false;

    PlainHexSet allNodes;
    std::vector<Hex> walls;
    PlainHexSet inMaze;
    PlainHexSet inMazeWithSteps;
    std::vector<HexModelPtr> inMazeWithStepsModel;
    std::vector<HexModelPtr> resultMazeWithAllDataSetUp;
    std::vector<Connector> connectors;
    Hex startNodeHex;
    int maxStep = 0;

    /// Maze, links, steps and types.
    void Generate();
    /// The objects' plan, as LevelAssembler makes it (the placements point at this
    /// generator's models).
    std::vector<ConnectorPlacement> PlanConnections() const;
    std::vector<NodePlacement> PlanMaze(const CoreTemplateChoice& core);

private:
    void generateNodesList();
    void mazeGeneration();
    Hex prepareInitialNode();
    Hex findRandomWall();
    std::vector<int> NeighboursInMazeIndexes(Hex hex, const PlainHexSet& setOfHexes) const;
    void AddAllNeighboursToWalls(Hex hex);
    bool IsHexWithinGrid(Hex hex) const { return allNodes.Contains(hex); }
    void AddWantedCountNodes(int wantedCount);
    Hex findRandomHex(int max);
    void calculateConnectors();
    void calculateSteps();

    void findOutNodesTypes();
    void findIfCoreNode(const std::vector<HexModelPtr>& hexModelsWithSteps);
    HexModel& findIfStartNode(HexModel& model);
    HexModel& findEndsOfMaze(HexModel& model);
    void findOtherPlacesForResource(const std::vector<HexModelPtr>& firstRunResults);
    void findIfVulnearability(const std::vector<HexModelPtr>& firstRunResults);
    HexModel& findIfSecurityNode(HexModel& model);
    bool isAnySecurityNodeCount() const;
    HexModel& placeRandomSecurityNodes(HexModel& model);
    void findIfEvidence(const std::vector<HexModelPtr>& firstRunResults);
    int isAtLeastOneNeighbourNotEmpty(const HexModel& model, const PlainHexSet& setOfHexes) const;
    std::vector<HexModel*> findNeighbours(const HexModel& model, const PlainHexSet& actualSet) const;
    HexModel* findRandomHexModel(const std::vector<HexModelPtr>& list);
    HexModel* findRandomHexModelByStep(const std::vector<HexModelPtr>& list, int step);
    NodeTemplateKind findOutWhatPrefabToChose(const HexModel& model, const CoreTemplateChoice& core);
};

}  // namespace hb::reference
