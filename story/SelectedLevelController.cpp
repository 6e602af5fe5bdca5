/*
 * Sets the connect button anew on each level selection, by the game mode and the selected level's
 * completion.
 */
#include "story/SelectedLevelController.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "persistence/LevelSO.h"

namespace hb {

void SelectedLevelController::Start() {
    EventManager::StartListening(events::kLevelOnMapSelected, this,
                                 &SelectedLevelController::onLevelSelected);
}

void SelectedLevelController::onLevelSelected() {
    Object* o = connectButton.Get();
    Button* button = o ? o->GetComponent<Button>() : nullptr;
    if (button == nullptr) return;
    button->interactable = true;
    const GameManager* game = GameManager::instance.Get();
    // In easy mode, or without a GameManager, the button stays enabled as set above. Otherwise a
    // missing selection disables it just as a completed level does.
    if (game != nullptr && !game->IsInEasyMode()) {
        const LevelSO* selected = game->GetSelectedLevel();
        button->interactable = selected != nullptr && !selected->isComplete;
    }
}

}  // namespace hb
