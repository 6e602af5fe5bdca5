#pragma once
// ButtonBehaviour: what every button component of the shell shares. It sits on an
// object with a Button; when its scene starts it attaches TaskOnClick to the button's
// tap and the interface click (SoundManager::PlayClick) to the pointer going down on
// it. A keyboard shortcut (KeyShortcuts) clicks the same Button.

#include <functional>

#include "engine/Component.h"

namespace hb {

class Button;

class ButtonBehaviour : public Component {
public:
    void Start() override;
    /// The button's action.
    virtual void TaskOnClick() = 0;

    /// The interface click, when a sound manager exists.
    static void PlayClick();
    /// The click sound on pointer down for a plain Button wired in a scene (a dialog's
    /// close button), as a button component would play it.
    static void AddClickSound(Button& button);
};

/// A button whose action is handed over by the scene builder: for actions that belong
/// to a folder above the shell (the survival map's entry, for one).
class CallbackButton : public ButtonBehaviour {
public:
    std::function<void()> action;
    void TaskOnClick() override {
        if (action) action();
    }
};

}  // namespace hb
