#pragma once
// AfterLevelOnMapController: on arrival at the map after a completed level, its
// after-level dialog (once); on later visits, one of its through dialogs at random
// (every visit, while that level stays the current one).

#include "engine/Component.h"

namespace hb {

class AfterLevelOnMapController : public Component {
public:
    void Start() override;
};

}  // namespace hb
