/*
 * Turns pointer movement over the level into a pan of the node panel and a slower shift of the
 * background the other way. Each drag event passes through DragIt, which measures the step since
 * lastPointer_ and hands it to MoveNodes. OnBeginDrag must come first, because it sets the point
 * that the first step is measured from.
 */
#include "play/LevelDragController.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/UiRect.h"
#include "play/BoardView.h"

namespace hb {

void LevelDragController::OnBeginDrag(const PointerEventData& e) {
    // The drag begins some pixels from the press: the panel catches up with them in the
    // drag's first movement.
    lastPointer_ = e.pressPosition;
    EventManager::TriggerEvent(events::kDisableClicks);
}

void LevelDragController::OnDrag(const PointerEventData& e) {
    DragIt(e);
}

void LevelDragController::OnEndDrag(const PointerEventData& e) {
    // The release position is applied too, so the panel ends under the finger before clicks are
    // enabled again.
    DragIt(e);
    EventManager::TriggerEvent(events::kEnableClicks);
}

void LevelDragController::DragIt(const PointerEventData& e) {
    const Vec2 moved = e.position - lastPointer_;
    lastPointer_ = e.position;
    // MoveNodes takes y up, so y is flipped: a pointer going from (100, 200) to (110, 230) gives
    // (10, -30).
    MoveNodes(Vec3{moved.x, -moved.y, 0.0f});
}

float LevelDragController::UnitsPerPixel() const {
    // With neither a board nor a camera the result is 0, and MoveNodes then leaves the panel still
    // instead of dividing by zero.
    if (const BoardView* board = view.Get()) return board->UnitsPerPixel();
    const Camera* camera = Camera::Main(GetWorld());
    return camera ? camera->UnitsPerPixel() : 0.0f;
}

void LevelDragController::MoveNodes(Vec3 delta) {
    const float k = UnitsPerPixel();
    Vec2 movedPixels{delta.x, delta.y};
    if (Object* panel = nodePanelToMove.Get(); panel != nullptr && k > 0.0f) {
        const Vec3 before = panel->GetTransform().localPosition;
        if (BoardView* board = view.Get()) {
            board->Pan({delta.x * k, delta.y * k});
        } else {
            panel->SetLocalPosition(before + Vec3{delta.x * k, delta.y * k, 0.0f});
        }
        // The position is read back because the board may stop a pan short. With k = 0.02, a delta
        // of 50 pixels asks for 1 unit; if only 0.4 is granted, movedPixels is 20 and the
        // background shifts by 2, not 5.
        const Vec3 after = panel->GetTransform().localPosition;
        movedPixels = {(after.x - before.x) / k, (after.y - before.y) / k};
    }
    Object* background = backgroundToMove.Get();
    if (!background) return;
    const Vec2 against = movedPixels * (1.0f / kBackgroundDivisor);
    if (auto* rect = background->GetComponent<UiRect>()) {
        // Canvas units have y down.
        rect->position = rect->position - Vec2{against.x, -against.y};
    } else {
        background->SetLocalPosition(background->GetTransform().localPosition -
                                     Vec3{against.x, against.y, 0.0f});
    }
}

}  // namespace hb
