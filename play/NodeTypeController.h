#pragma once
// NodeTypeController: holds the node's parameter record, set by its template and read by
// the node's ConnectionController at creation.

#include <vector>

#include "engine/Component.h"

namespace hb {

struct NodeSO;

class NodeTypeController : public Component {
public:
    NodeSO* currentType = nullptr;       ///< the node's parameters (owned by the content database)
    std::vector<NodeSO*> possibleTypes;  ///< kept with the template; the game does not read it

    NodeSO* GetCurrentType() const { return currentType; }
};

}  // namespace hb
