#pragma once

#include <string>

namespace hb {

/// A survival level blueprint: the player's hideout, another player's hideout
/// (rebuilt from its abilities) or a corporate level.
struct SurvivalLevelSO {
    int securityNodesCount = 0;
    int securityNodesL2Count = 0;
    int securityNodesL3Count = 0;
    int spiderNodesCount = 0;
    int vampireNodesCount = 0;
    int vulnerabilityNodesCount = 0;
    int vulnerabilityNodesL2Count = 0;
    int vulnerabilityNodesL3Count = 0;
    int resourceNodesCount = 0;
    int resourceNodesL2Count = 0;
    int resourceNodesL3Count = 0;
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
