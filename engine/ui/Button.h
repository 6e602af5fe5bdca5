#pragma once
// Button: a tappable UI element.
//
// A click (pointer released on the button it went down on) runs the onClick
// listeners when the button is interactable and enabled; otherwise nothing happens.
// Pointer-down listeners run whenever the pointer goes down on it, interactable or
// not, as any component on the object would see the pointer go down (the game plays
// its click sound there). The pressed look follows IsPressed, which asks Input.

#include <functional>

#include "engine/Component.h"
#include "engine/ui/UiEvent.h"

namespace hb {

class Button : public Component {
public:
    bool interactable = true;
    UiEvent<> onClick;
    UiEvent<> onPointerDown;

    /// Adds a click listener, skipped once `owner` is gone.
    void AddListener(Ref<Component> owner, std::function<void()> fn) {
        onClick.AddListener(owner, std::move(fn));
    }
    void AddPointerDownListener(Ref<Component> owner, std::function<void()> fn) {
        onPointerDown.AddListener(owner, std::move(fn));
    }

    /// Whether a click would act now.
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    /// A click as if tapped (keyboard shortcuts, tests). False when nothing happened.
    bool Click();
    /// Whether it shows pressed: enabled, and a pointer that went down on it is still down
    /// over it (releasing would click it, when interactable).
    bool IsPressed() const;
    /// Whether the keyboard focus is on it (ui::KeyboardFocus moves it).
    bool HasKeyFocus() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace hb
