#pragma once

#include <string>

#include "net/NodeCounts.h"

namespace hb {

/// A survival level blueprint: the player's hideout, another player's hideout
/// (rebuilt from its abilities) or a corporate level. Its record starts with the node
/// counts (NodeCounts).
struct SurvivalLevelSO : NodeCounts {
    int evidenceNodesCount = 0;
    int gridWidth = 0;
    int gridHeight = 0;
    std::string title;
    std::string description;
    std::string titleRU;
    std::string descriptionRU;
    bool isHideoutLevel = false;
    bool isCorporateLevel = false;
    int level = 0;
};

}  // namespace hb
