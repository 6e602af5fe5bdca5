#pragma once
// GridGenerationData: everything the level generator works on, from the node counts of
// the level record to the typed maze. The data steps (settings, maze, steps, types)
// run on it without any scene, so the tool, the tests and the benchmark use them as
// they are; the level container's GridGenerationController holds one as its `data`.
//
// The counters are what is still to place: placement consumes them. A guard placed
// next to a rewarding cell takes its level's counter whether or not any is left, so a
// security counter may end below zero: the level then has more guards than it asked
// for, and the later passes, which only place while a counter is above zero, add none.

#include <vector>

#include "grid/Connector.h"
#include "grid/Hex.h"
#include "grid/HexModel.h"
#include "grid/HexParallelogram.h"
#include "grid/OrderedHexSet.h"
#include "grid/WallList.h"
#include "net/NodeCounts.h"

namespace hb {

struct LevelSO;
struct SurvivalLevelSO;

/// The node counts (NodeCounts) are what is still to place. Unlike a level record's,
/// securityNodesCount is a total (story: with the spiders and vampires; survival: with the
/// L2, L3 and spider counts), and vulnerabilityNodesCount and resourceNodesCount total all
/// three levels; spiderNodesCount and vampireNodesCount are the guards still to turn into
/// spiders and vampires when the nodes are created.
struct GridGenerationData : NodeCounts {
    int evidenceNodeCount = 0;  ///< survival only

    int gridWidth = 0;
    int gridHeight = 0;
    bool coreNodeSet = false;
    bool isSurvivalMode = false;

    HexParallelogram allNodes;      ///< the allowed cells
    WallList walls;                 ///< the growth frontier; may hold a cell several times
    OrderedHexSet inMaze;           ///< the maze cells; emptied again by the step numbering
    OrderedHexSet inMazeWithSteps;  ///< all maze cells, in breadth-first order
    std::vector<HexModel>
        inMazeWithStepsModel;  ///< one model per maze cell, breadth-first: the cells themselves
    std::vector<CellIndex>
        resultMazeWithAllDataSetUp;     ///< the typed cells, by index into inMazeWithStepsModel
    std::vector<Connector> connectors;  ///< one per adjacent pair, relative to the start cell
    Hex startNodeHex;                   ///< in grid coordinates
    int maxStep = 0;                    ///< number of breadth-first layers

    /// Fills the counters and the grid size from a story level, then replaces bad values
    /// by the defaults (negative totals, non-positive sizes).
    void prepareAllCountsData(const LevelSO& level);
    /// The same from a survival level: its own sums, evidence, and the survival defaults.
    void prepareAllCountsData(const SurvivalLevelSO& level);
    /// True when any of the three security counters is above 0.
    bool isAnySecurityNodeCount() const {
        return securityNodesCount > 0 || securityNodesL2Count > 0 || securityNodesL3Count > 0;
    }
};

/// Runs the data steps after the settings: allowed cells, maze growth, links, step
/// numbering and node-type placement. Uses the shared Random generator.
void GenerateLevelData(GridGenerationData& data);

}  // namespace hb
