/*
 * Turns a pointer drag into panning: DragIt flips each movement to y up, and MoveNodes shifts the
 * panel and background, skipping whichever reference is empty.
 */
#include "play/LevelDragController.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Object.h"
#include "engine/ui/UiRect.h"

namespace hb {

void LevelDragController::OnBeginDrag(const PointerEventData&) { EventManager::TriggerEvent(events::kDisableClicks); }

void LevelDragController::OnDrag(const PointerEventData& e) { DragIt(e); }

void LevelDragController::OnEndDrag(const PointerEventData&) { EventManager::TriggerEvent(events::kEnableClicks); }

void LevelDragController::DragIt(const PointerEventData& e) { MoveNodes(Vec3{e.delta.x, -e.delta.y, 0.0f}); }

void LevelDragController::MoveNodes(Vec3 delta) {
    if (Object* panel = nodePanelToMove.Get())
        panel->SetLocalPosition(panel->GetTransform().localPosition + delta * kPanPerPixel);
    Object* background = backgroundToMove.Get();
    if (!background) return;
    // With y -100 this gives -10; subtracting it raises a world object, while a UiRect needs the
    // sign flipped back.
    const Vec3 against{delta.x / kBackgroundDivisor, delta.y / kBackgroundDivisor, delta.z / kBackgroundDivisor};
    if (auto* rect = background->GetComponent<UiRect>()) {
        // Canvas units have y down.
        rect->position = rect->position - Vec2{against.x, -against.y};
    } else {
        background->SetLocalPosition(background->GetTransform().localPosition - against);
    }
}

}  // namespace hb
