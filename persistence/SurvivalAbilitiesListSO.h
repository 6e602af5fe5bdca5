#pragma once

#include <vector>

namespace hb {

struct SurvivalAbilitySO;

/// Every survival ability record (owned by the ContentDatabase).
struct SurvivalAbilitiesListSO {
    std::vector<SurvivalAbilitySO*> allAbilities;
};

}  // namespace hb
