/*
 * Hands its dialog to the DialogController beside it at start; a missing or already shown dialog
 * opens nothing.
 */
#include "story/FirstLevelConnectedDialogController.h"

#include "engine/Object.h"
#include "persistence/DialogSO.h"
#include "story/DialogController.h"

namespace hb {

void FirstLevelConnectedDialogController::Start() {
    if (dialogSO == nullptr || dialogSO->wasShowed) return;
    if (auto* panel = GetObject().GetComponent<DialogController>()) panel->ConfigureDialogPanel(dialogSO);
}

}  // namespace hb
