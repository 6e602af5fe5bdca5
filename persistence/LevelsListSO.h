#pragma once

#include <vector>

namespace hb {

struct LevelSO;

/// Every story level record in authored order (the order picks the default current level).
struct LevelsListSO {
    std::vector<LevelSO*> allGameLevels;
};

}  // namespace hb
