#pragma once

#include <vector>

namespace hb {

struct AbilitySO;

/// Every story upgrade record (owned by the ContentDatabase).
struct AbilitiesListSO {
    std::vector<AbilitySO*> allAbilities;
};

}  // namespace hb
