/*
 * Chooses at most one dialog per visit for a completed current level and opens it on the
 * DialogController of its own object. The after-level dialog has priority until it is flagged as
 * shown; a through dialog is picked only when that flag was already set on arrival.
 */
#include "story/AfterLevelOnMapController.h"

#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "persistence/DialogSO.h"
#include "persistence/LevelSO.h"
#include "story/DialogController.h"

namespace hb {

void AfterLevelOnMapController::Start() {
    const GameManager* game = GameManager::instance.Get();
    const LevelSO* level = game ? game->getCurrentLevel() : nullptr;
    if (level == nullptr || !level->isComplete) return;
    auto* panel = GetObject().GetComponent<DialogController>();
    if (panel == nullptr) return;
    DialogSO* afterDialog = level->afterLevelDoneDialog;
    // Read before this visit opens anything: a dialog opened now is not yet shown.
    const bool afterDialogShownBefore = afterDialog != nullptr && afterDialog->wasShowed;
    if (afterDialog != nullptr && !afterDialog->wasShowed) panel->ConfigureDialogPanel(afterDialog);

    const auto& through = level->afterLevelDoneThroughDialogs;
    if (through.empty() || !afterDialogShownBefore) return;
    const int n = static_cast<int>(through.size());
    // The result indexes the list directly, so Range must leave n out: for n = 3 the valid picks
    // are 0, 1 and 2. A single entry needs no draw.
    const int r = n >= 2 ? Random::Range(0, n) : 0;
    panel->ConfigureDialogPanel(through[static_cast<std::size_t>(r)]);
}

}  // namespace hb
