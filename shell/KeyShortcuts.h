#pragma once
// KeyShortcuts: the keyboard's way through a screen. Each binding ties a key to a
// Button; when the key goes down, the first binding of that key (in the order bound)
// whose button is shown and interactable is clicked, with the interface click. Bind a
// dialog's buttons before the screen's own, so that Escape closes an open dialog
// before it leaves the screen, and Enter confirms it. While a story dialog is open on
// the scene's dialog panel (DialogPresenter) or `enabled` says no, keys do nothing: a
// key must not act on buttons hidden under another panel.

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Ref.h"

namespace hb {

class Button;

class KeyShortcuts : public Component {
public:
    void Bind(Key key, Button& button);
    void Update() override;

    /// When set and false, the keys are ignored (a level that already has its result).
    std::function<bool()> enabled;

private:
    struct Binding {
        Key key;
        Ref<Button> button;
    };
    std::vector<Binding> bindings_;
    bool dialogWasOpen_ = false;
};

}  // namespace hb
