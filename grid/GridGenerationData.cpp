#include "grid/GridGenerationData.h"

#include <string>

#include "engine/base/Log.h"
#include "grid/MazeGenerator.h"
#include "grid/NodeTypePlacer.h"
#include "persistence/LevelSO.h"
#include "persistence/SurvivalLevelSO.h"

namespace hb {

namespace {

/// The fallbacks for bad counts and sizes, in the order the game applies them.
void ApplyDefaults(GridGenerationData& d, int defaultWidth) {
    if (d.securityNodesCount < 0) d.securityNodesCount = 2;
    if (d.vulnerabilityNodesCount < 0) d.vulnerabilityNodesCount = 2;
    if (d.resourceNodesCount < 0) d.resourceNodesCount = 4;
    if (d.gridWidth <= 0) d.gridWidth = defaultWidth;
    if (d.gridHeight <= 0) d.gridHeight = 5;
}

/// The counters both level kinds fill alike: the per-level counts, the vulnerability and
/// resource totals (every level summed) and the grid size. The security total is left to
/// the caller, since the two modes sum it differently.
template <typename Level>
void CopySharedCounts(GridGenerationData& d, const Level& level) {
    static_cast<NodeCounts&>(d) = level;
    d.vulnerabilityNodesCount =
        level.vulnerabilityNodesCount + level.vulnerabilityNodesL2Count + level.vulnerabilityNodesL3Count;
    d.resourceNodesCount = level.resourceNodesCount + level.resourceNodesL2Count + level.resourceNodesL3Count;
    d.gridWidth = level.gridWidth;
    d.gridHeight = level.gridHeight;
}

}  // namespace

void GridGenerationData::prepareAllCountsData(const LevelSO& level) {
    CopySharedCounts(*this, level);
    // Story security counts its spiders and vampires in the total, not its L2/L3 nodes.
    securityNodesCount = level.securityNodesCount + level.spiderNodesCount + level.vampireNodesCount;
    ApplyDefaults(*this, 10);
}

void GridGenerationData::prepareAllCountsData(const SurvivalLevelSO& level) {
    CopySharedCounts(*this, level);
    // Survival security counts its L2/L3 nodes and spiders in the total, not its vampires.
    securityNodesCount = level.securityNodesCount + level.securityNodesL2Count + level.securityNodesL3Count +
                         level.spiderNodesCount;
    evidenceNodeCount = level.evidenceNodesCount;
    Log::Trace("prepareSurvivalLevelSettings called");
    Log::Trace("gridWidth: " + std::to_string(gridWidth));
    Log::Trace("gridHeight: " + std::to_string(gridHeight));
    ApplyDefaults(*this, 5);
}

void GenerateLevelData(GridGenerationData& data) {
    MazeGenerator maze(data);
    maze.generateNodesList();
    maze.mazeGeneration();
    maze.calculateConnectors();
    maze.calculateSteps();
    NodeTypePlacer(data).findOutNodesTypes();
}

}  // namespace hb
