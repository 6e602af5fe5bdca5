/*
 * Pointer clicks and clicks made by code both go through Click(), so one interactable check guards
 * the onClick listeners.
 */
#include "engine/ui/Button.h"

#include "engine/Input.h"
#include "engine/World.h"

namespace hb {

// True means the click was let through, even with no listener added.
bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

bool Button::IsPressed() const {
    return IsEnabled() && GetWorld().GetInput().IsPressing(GetObject());
}

bool Button::HasKeyFocus() const {
    return GetWorld().GetInput().KeyFocus() == &GetObject();
}

void Button::OnPointerDown(const PointerEventData&) {
    if (IsActiveAndEnabled()) onPointerDown.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

}  // namespace hb
