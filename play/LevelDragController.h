#pragma once
// LevelDragController: dragging the level pans the node panel, and the background more
// slowly the other way. While a drag lasts the nodes ignore taps ("disableClicks" at
// its start, "enableClicks" at its end).
//
// The network follows the finger one to one, in screen pixels at any zoom: the panel
// moves by the pointer's movement since it went down (the few pixels before the drag
// began included) times the camera's world units per pixel. With a BoardView the pan
// stops where the network would leave the free area (BoardView::Clamp). The background
// (a UI element in canvas units, or a world object) moves a tenth of the panel's actual
// movement, in pixels, against it.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace hb {

class BoardView;
class Object;

class LevelDragController : public Component {
public:
    Ref<Object> backgroundToMove;  ///< optional
    Ref<Object> nodePanelToMove;
    Ref<BoardView> view;  ///< optional

    static constexpr float kBackgroundDivisor = 10.0f;

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    void DragIt(const PointerEventData& e);
    /// `delta`: a movement in screen pixels with y up (as the world has it).
    void MoveNodes(Vec3 delta);

private:
    float UnitsPerPixel() const;

    Vec2 lastPointer_;  // where the pointer was when the panel last followed it
};

}  // namespace hb
