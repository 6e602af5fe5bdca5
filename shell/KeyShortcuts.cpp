#include "shell/KeyShortcuts.h"

#include <algorithm>

#include "core/DialogPresenter.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "shell/ButtonBehaviour.h"

namespace hb {

void KeyShortcuts::Bind(Key key, Button& button) { bindings_.push_back({key, Ref<Button>(&button)}); }

void KeyShortcuts::Update() {
    if (enabled && !enabled()) return;
    if (const DialogPresenter* story = DialogPresenter::Current(); story && story->IsDialogOpen()) return;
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
