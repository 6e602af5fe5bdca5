#include "shell/KeyShortcuts.h"

#include <algorithm>

#include "core/DialogPresenter.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "shell/ButtonBehaviour.h"

namespace hb {

void KeyShortcuts::Bind(Key key, Button& button) {
    bindings_.push_back({key, Ref<Button>(&button)});
}

void KeyShortcuts::Update() {
    if (enabled && !enabled()) return;
    // The key that closes a story dialog must not also click a button behind it: keys
    // stay ignored for the frame after a dialog was open, whichever runs first.
    const DialogPresenter* story = DialogPresenter::Current();
    const bool dialogOpen = story != nullptr && story->IsDialogOpen();
    const bool dialogWasOpen = dialogWasOpen_;
    dialogWasOpen_ = dialogOpen;
    if (dialogOpen || dialogWasOpen) return;
    const Input& input = GetObject().GetWorld().GetInput();
    std::vector<Key> handled;
    for (const Binding& b : bindings_) {
        if (!input.GetKeyDown(b.key)) continue;
        if (std::find(handled.begin(), handled.end(), b.key) != handled.end()) continue;
        Button* button = b.button.Get();
        if (!button || !button->GetObject().IsActiveInHierarchy() || !button->IsInteractable()) continue;
        handled.push_back(b.key);
        ButtonBehaviour::PlayClick();
        button->Click();
    }
}

}  // namespace hb
