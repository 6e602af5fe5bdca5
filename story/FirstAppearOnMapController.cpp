/*
 * At scene start, opens its dialog on the DialogController of the same object unless it is flagged
 * as shown.
 */
#include "story/FirstAppearOnMapController.h"

#include "engine/Object.h"
#include "persistence/DialogSO.h"
#include "story/DialogController.h"

namespace hb {

void FirstAppearOnMapController::Start() {
    if (dialogSO == nullptr || dialogSO->wasShowed) return;
    if (auto* panel = GetObject().GetComponent<DialogController>()) panel->ConfigureDialogPanel(dialogSO);
}

}  // namespace hb
