/*
 * Maps four ability events to four dialog records: Start subscribes one small handler per event,
 * and each handler passes its own record to ShowOnce, which decides whether a dialog opens. The
 * only state consulted is the record's wasShowed flag, which is read here and not written.
 */
#include "abilities/FirstTimeActiveAbilityUsedDialogController.h"

#include <string>

#include "core/DialogPresenter.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/base/Log.h"
#include "persistence/DialogSO.h"

namespace hb {

void FirstTimeActiveAbilityUsedDialogController::Start() {
    EventManager::StartListening(events::kCircumspectionShieldAbilityUsed, this,
                                 &FirstTimeActiveAbilityUsedDialogController::onAbilityUsed);
    EventManager::StartListening(events::kInstaHackAbilityUsed, this,
                                 &FirstTimeActiveAbilityUsedDialogController::onInstaHackAbilityUsed);
    EventManager::StartListening(events::kOnNullifierSelected, this,
                                 &FirstTimeActiveAbilityUsedDialogController::onNullifierSelected);
    // A subscription per event with its own handler, because the handlers take no argument and
    // could not tell which ability raised the event.
    EventManager::StartListening(events::kRuntimeRepairAbilityUsed, this,
                                 &FirstTimeActiveAbilityUsedDialogController::onRuntimeRepairUsed);
}

void FirstTimeActiveAbilityUsedDialogController::onAbilityUsed() {
    ShowOnce(circumspectionShieldDialogSO);
}
void FirstTimeActiveAbilityUsedDialogController::onInstaHackAbilityUsed() {
    ShowOnce(instaHackDialogSO);
}
void FirstTimeActiveAbilityUsedDialogController::onNullifierSelected() {
    ShowOnce(nullifierDialogSO);
}
void FirstTimeActiveAbilityUsedDialogController::onRuntimeRepairUsed() {
    ShowOnce(runtimeRepairDialogSO);
}

void FirstTimeActiveAbilityUsedDialogController::ShowOnce(DialogSO* dialog) {
    // A record left null simply means that ability has no explanation, so it is skipped without a
    // log entry.
    if (dialog == nullptr || dialog->wasShowed) return;
    DialogPresenter* panel = DialogPresenter::Current();
    if (panel == nullptr) {
        // Reached only for a dialog that is due, so the log names a real loss. wasShowed stays as
        // it was, and a later use of the ability tries again.
        Log::Error("FirstTimeActiveAbilityUsedDialog: no dialog panel in this scene for dialog " +
                   std::to_string(dialog->id));
        return;
    }
    panel->ConfigureDialogPanel(dialog);
}

}  // namespace hb
