#pragma once
// FirstAppearOnMapController: a dialog shown on the story map until it has been read to
// its end (the welcome that opens the first level).

#include "engine/Component.h"

namespace hb {

struct DialogSO;

class FirstAppearOnMapController : public Component {
public:
    DialogSO* dialogSO = nullptr;
    void Start() override;
};

}  // namespace hb
