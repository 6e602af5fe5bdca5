#pragma once
// CameraScaleController: the zoom buttons of the level. They scale the panel that holds
// the level's nodes in steps of 0.1, from 0.5 to 1.5, and the zoom is kept in
// GameManager.scaleCoeff, so the next level opens at the zoom last chosen (and the
// neighbourhood radius of every node follows it). Sums are single-precision: from 1.0
// the sixth step either way gives 1.6000001 or 0.39999992, beyond the bounds.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace hb {

class Object;

class CameraScaleController : public Component {
public:
    Ref<Object> nodesPanel;
    Vec3 nodesPanelDefault{1.0f, 1.0f, 1.0f};
    Vec3 step{0.1f, 0.1f, 0.1f};

    static constexpr float kMaxScale = 1.6f;  ///< a candidate above this is refused
    static constexpr float kMinScale = 0.4f;  ///< a candidate below this is refused

    /// Restores the zoom of the last level.
    void Start() override;
    /// One step in; reported to usage analytics. Nothing beyond the bound.
    void IncreaseScale();
    /// One step out; reported to usage analytics. Nothing beyond the bound.
    void DecreaseScale();
    /// The panel's local scale := `newScale`; GameManager.scaleCoeff := its x.
    void ChangeScale(Vec3 newScale);
};

}  // namespace hb
