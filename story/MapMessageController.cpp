/*
 * Decides at start whether the mission e-mail is due, then holds it back while a dialog is open.
 * Start sets pending_ and Update clears it as the opening plays, so one start opens the e-mail at
 * most once. AcceptMission plays the closing and frees the map.
 */
#include "story/MapMessageController.h"

#include "core/DialogPresenter.h"
#include "engine/Object.h"
#include "engine/ui/Animator.h"
#include "persistence/DialogSO.h"
#include "persistence/LevelSO.h"

namespace hb {

void MapMessageController::Start() {
    animator_ = PanelAnimator();
    pending_ = ShouldOpen();
}

void MapMessageController::Update() {
    if (!pending_) return;
    // No registered presenter counts as no open dialog, so the e-mail does not wait for one.
    if (const DialogPresenter* dialogs = DialogPresenter::Current(); dialogs && dialogs->IsDialogOpen())
        return;
    pending_ = false;
    ShowOpenAnimation();
}

bool MapMessageController::ShouldOpen() const {
    if (dialog == nullptr || levelCondition == nullptr) return false;
    if (dialog->dialogType != DialogType::single || dialog->wasShowed) return false;
    return isOnInitial ? !levelCondition->isComplete : levelCondition->isComplete;
}

Animator* MapMessageController::PanelAnimator() const {
    Object* panel = emailPanel.Get();
    return panel ? panel->GetComponent<Animator>() : nullptr;
}

void MapMessageController::ShowOpenAnimation() {
    if (Object* blocker = blockerPanel.Get()) blocker->SetActive(true);
    if (Animator* a = animator_.Get()) a->SetTrigger(kOpenTrigger);
}

void MapMessageController::CloseOpenAnimation() {
    if (Animator* a = animator_.Get()) a->SetTrigger(kCloseTrigger);
}

// Ends the display only: the dialog and the level are not changed here.
void MapMessageController::AcceptMission() {
    CloseOpenAnimation();
    if (Object* blocker = blockerPanel.Get()) blocker->SetActive(false);
}

}  // namespace hb
