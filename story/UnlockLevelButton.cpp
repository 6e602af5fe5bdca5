/*
 * A click accepts the mission of the e-mail the button belongs to, then records the outcome in the
 * GameManager. The e-mail is found by position, so the button must stay exactly two objects below
 * the one that carries the MapMessageController.
 */
#include "story/UnlockLevelButton.h"

#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "shell/SoundManager.h"
#include "story/MapMessageController.h"

namespace hb {

void UnlockLevelButton::Start() {
    auto* button = GetObject().GetComponent<Button>();
    if (button == nullptr) return;
    Ref<UnlockLevelButton> self(this);
    button->AddListener(Ref<Component>(this), [self] {
        if (UnlockLevelButton* b = self.Get()) b->TaskOnClick();
    });
    button->AddPointerDownListener(Ref<Component>(this), [] {
        if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayClick();
    });
}

void UnlockLevelButton::TaskOnClick() {
    Object* parent = GetObject().GetParent();
    Object* grandparent = parent ? parent->GetParent() : nullptr;
    if (auto* message = grandparent ? grandparent->GetComponent<MapMessageController>() : nullptr)
        message->AcceptMission();
    else
        Log::Error("UnlockLevelButton: no e-mail two levels above '" + GetObject().GetName() + "'");
    // Reached even when no e-mail was found: the level is still unlocked and the dialog marked.
    GameManager* game = GameManager::instance.Get();
    if (game == nullptr) return;
    game->UnlockLevel(levelToUnlock);
    game->MarkDialogAsShown(dialogToMarkShown);
}

}  // namespace hb
