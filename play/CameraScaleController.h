#pragma once
// CameraScaleController: the zoom of the level. It scales the panel that holds the
// level's nodes, and keeps the scale in GameManager.scaleCoeff (the neighbourhood radius
// of every node follows it).
//
// With a BoardView (the level) the whole network is in view when the level opens: the
// zoom that fits it into the screen's free area (no more than kLargestScale), centred
// there; and again whenever the screen changes size. The buttons step by 0.1 about the
// free area's middle, in up to kLargestScale and out until the whole network is in view:
// the last step either way stops at the bound, and there a further step does nothing.
// After every step the view keeps the network reachable (BoardView::Clamp).
//
// Without a view the panel opens at the zoom last chosen and scales about its origin,
// from 0.5 to 1.5: a candidate above kMaxScale or below kMinScale is refused. Sums are
// single-precision: from 1.0 the sixth step either way gives 1.6000001 or 0.39999992,
// beyond the bounds.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace hb {

class BoardView;
class Object;

class CameraScaleController : public Component {
public:
    Ref<Object> nodesPanel;
    Ref<BoardView> view;  ///< optional
    Vec3 nodesPanelDefault{1.0f, 1.0f, 1.0f};
    Vec3 step{0.1f, 0.1f, 0.1f};

    static constexpr float kMaxScale = 1.6f;      ///< without a view, a candidate above this is refused
    static constexpr float kMinScale = 0.4f;      ///< without a view, a candidate below this is refused
    static constexpr float kLargestScale = 1.5f;  ///< with a view, the closest zoom

    /// Restores the zoom of the last level.
    void Start() override;
    /// With a view: frames the network once it can, and again after a change of screen size.
    void Update() override;
    /// One step in; reported to usage analytics. Nothing at (or beyond) the bound: false.
    bool IncreaseScale();
    /// One step out; reported to usage analytics. Nothing once the whole network is in view
    /// (with a view) or beyond the bound (without): false.
    bool DecreaseScale();
    /// The panel's local scale := `newScale`; GameManager.scaleCoeff := its x.
    void ChangeScale(Vec3 newScale);
    /// The whole network in view: the fitting zoom (at most kLargestScale), centred.
    void FrameBoard();

private:
    /// ChangeScale keeping the free area's middle where it is on the network.
    void ZoomTo(float scale);

    bool framed_ = false;
    Vec2 framedScreen_;
};

}  // namespace hb
