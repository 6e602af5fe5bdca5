#pragma once
// HexModel: a maze cell as the level generator sees it. Every cell of a level lives in
// one array (GridGenerationData::inMazeWithStepsModel); the generator's other lists name
// cells by their index there, so a type set through one list is seen through the others.

#include <cstdint>

#include "grid/Hex.h"

namespace hb {

struct HexModel {
    Hex hex;
    int step = 0;  ///< breadth-first distance from the start cell, in connector steps
    /// Zero (Core) until set: the generator always sets it to Empty when it makes a model.
    NodeType nodeType = NodeType::Core;
    int nodeLevel = 0;  ///< 1, 2 or 3 for a typed node; 0 while not set
};

/// A cell's place in GridGenerationData::inMazeWithStepsModel.
using CellIndex = int32_t;

}  // namespace hb
