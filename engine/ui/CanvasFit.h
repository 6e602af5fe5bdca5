#pragma once
// CanvasFit: keeps a screen's whole layout on any screen shape. A canvas laid out for
// 1920 x 1080 follows the screen's height on a screen wider than that, and its width on
// a narrower one, so nothing of the layout falls off an edge (a 20:9 phone cut the
// bottom row off). Sits on the object of the Canvas; the canvas learns the screen's
// size when it is drawn, so a new shape takes effect from the next frame.

#include "engine/Component.h"

namespace hb {

class CanvasFit : public Component {
public:
    void Update() override;
};

}  // namespace hb
