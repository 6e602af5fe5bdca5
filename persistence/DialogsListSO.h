#pragma once

#include <vector>

namespace hb {

struct DialogSO;

/// Every dialog record, in authored order (records owned by the ContentDatabase).
struct DialogsListSO {
    std::vector<DialogSO*> allDialogs;
};

}  // namespace hb
