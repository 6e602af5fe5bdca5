#pragma once
// HexModel: a maze cell as the level generator sees it. A shared, mutable record:
// the generator's lists hold the same models, so a type set through one list is
// seen through the others.

#include <memory>

#include "grid/Hex.h"

namespace hb {

struct HexModel {
    Hex hex;
    int step = 0;  ///< breadth-first distance from the start cell, in connector steps
    /// Zero (Core) until set: the generator always sets it to Empty when it makes a model.
    NodeType nodeType = NodeType::Core;
    int nodeLevel = 0;  ///< 1, 2 or 3 for a typed node; 0 while not set
};

using HexModelPtr = std::shared_ptr<HexModel>;

}  // namespace hb
