#pragma once
// LevelDragController: dragging the level pans the node panel, and the background more
// slowly the other way. While a drag lasts the nodes ignore taps ("disableClicks" at
// its start, "enableClicks" at its end).
//
// Pointer movement comes in screen pixels with y down; the panel lives in the world,
// y up. The panel moves 0.009 world units per pixel the way the finger goes; the
// background (a UI element, canvas units, or a world object) a tenth of the movement
// against it.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace hb {

class Object;

class LevelDragController : public Component {
public:
    Ref<Object> backgroundToMove;  ///< optional
    Ref<Object> nodePanelToMove;

    static constexpr float kPanPerPixel = 0.009f;
    static constexpr float kBackgroundDivisor = 10.0f;

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    void DragIt(const PointerEventData& e);
    /// `delta`: the pointer's movement with y up (as the world has it).
    void MoveNodes(Vec3 delta);
};

}  // namespace hb
