#pragma once
// Shared helpers of the grid suites: generating a level from a record with a seed, and
// building a numbered maze by hand for the placement rules.

#include <cstdint>
#include <initializer_list>

#include "engine/Random.h"
#include "grid/GridGenerationData.h"
#include "persistence/LevelSO.h"
#include "persistence/SurvivalLevelSO.h"

namespace hb::test {

inline GridGenerationData Generate(uint64_t seed, const LevelSO& level) {
    GridGenerationData data;
    data.prepareAllCountsData(level);
    Random::Seed(seed);
    GenerateLevelData(data);
    return data;
}

inline GridGenerationData GenerateSurvival(uint64_t seed, const SurvivalLevelSO& level) {
    GridGenerationData data;
    data.isSurvivalMode = true;
    data.prepareAllCountsData(level);
    Random::Seed(seed);
    GenerateLevelData(data);
    return data;
}

inline LevelSO StoryLevel(int width, int height) {
    LevelSO level;
    level.gridWidth = width;
    level.gridHeight = height;
    return level;
}

struct CellSpec {
    Hex hex;
    int step;
    NodeType type = NodeType::Empty;
    int level = 0;
};

/// A numbered maze given cell by cell, in breadth-first order; the first cell is the start.
/// The core counts as placed, so that the placement runs without drawing one.
inline GridGenerationData HandMadeMaze(std::initializer_list<CellSpec> cells) {
    GridGenerationData data;
    data.coreNodeSet = true;
    data.gridWidth = 12;
    data.gridHeight = 12;
    data.startNodeHex = cells.begin()->hex;
    int deepest = 0;
    for (const CellSpec& c : cells) {
        data.inMazeWithStepsModel.push_back(HexModel{c.hex, c.step, c.type, c.level});
        data.inMazeWithSteps.Add(c.hex);
        deepest = c.step > deepest ? c.step : deepest;
    }
    data.maxStep = deepest + 1;
    return data;
}

/// The model of `hex` (which must be in the maze).
inline const HexModel& ModelAt(const GridGenerationData& data, Hex hex) {
    for (const HexModel& m : data.inMazeWithStepsModel)
        if (m.hex == hex) return m;
    throw std::logic_error("no model at " + hex.ToString());
}

}  // namespace hb::test
