#pragma once
// CoreCheatKey: the developers' shortcut on the core node. The W key applies one hack
// step to the core whatever its state and logs "cheat used", while the developer keys
// are active (DeveloperKeys: turned on for the run, never in survival). The node
// templates put it on core nodes only.

#include "engine/Component.h"

namespace hb {

class CoreCheatKey : public Component {
public:
    void Update() override;
};

}  // namespace hb
