#pragma once
// FirstLevelConnectedDialogController: one dialog opened when its scene starts, unless
// it was already read to its end.

#include "engine/Component.h"

namespace hb {

struct DialogSO;

class FirstLevelConnectedDialogController : public Component {
public:
    DialogSO* dialogSO = nullptr;
    void Start() override;
};

}  // namespace hb
