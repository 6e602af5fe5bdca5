#include "grid/GridGenerationData.h"

#include <string>

#include "engine/Log.h"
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

}  // namespace

void GridGenerationData::prepareAllCountsData(const LevelSO& level) {
    securityNodesCount = level.securityNodesCount + level.spiderNodesCount + level.vampireNodesCount;
    securityNodesL2Count = level.securityNodesL2Count;
    securityNodesL3Count = level.securityNodesL3Count;
    spiderNodesCount = level.spiderNodesCount;
    vampireNodesCount = level.vampireNodesCount;
    vulnerabilityNodesCount =
        level.vulnerabilityNodesCount + level.vulnerabilityNodesL2Count + level.vulnerabilityNodesL3Count;
    vulnerabilityNodesL2Count = level.vulnerabilityNodesL2Count;
    vulnerabilityNodesL3Count = level.vulnerabilityNodesL3Count;
    resourceNodesCount = level.resourceNodesCount + level.resourceNodesL2Count + level.resourceNodesL3Count;
    resourceNodesL2Count = level.resourceNodesL2Count;
    resourceNodesL3Count = level.resourceNodesL3Count;
    gridWidth = level.gridWidth;
    gridHeight = level.gridHeight;
    ApplyDefaults(*this, 10);
}

void GridGenerationData::prepareAllCountsData(const SurvivalLevelSO& level) {
    securityNodesCount = level.securityNodesCount + level.securityNodesL2Count + level.securityNodesL3Count +
                         level.spiderNodesCount;
    securityNodesL2Count = level.securityNodesL2Count;
    securityNodesL3Count = level.securityNodesL3Count;
    spiderNodesCount = level.spiderNodesCount;
    vampireNodesCount = level.vampireNodesCount;
    vulnerabilityNodesCount =
        level.vulnerabilityNodesCount + level.vulnerabilityNodesL2Count + level.vulnerabilityNodesL3Count;
    vulnerabilityNodesL2Count = level.vulnerabilityNodesL2Count;
    vulnerabilityNodesL3Count = level.vulnerabilityNodesL3Count;
    resourceNodesCount = level.resourceNodesCount + level.resourceNodesL2Count + level.resourceNodesL3Count;
    resourceNodesL2Count = level.resourceNodesL2Count;
    resourceNodesL3Count = level.resourceNodesL3Count;
    evidenceNodeCount = level.evidenceNodesCount;
    gridWidth = level.gridWidth;
    gridHeight = level.gridHeight;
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
