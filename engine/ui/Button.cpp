#include "engine/ui/Button.h"

namespace hb {

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerDown(const PointerEventData&) {
    if (IsActiveAndEnabled()) onPointerDown.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

}  // namespace hb
