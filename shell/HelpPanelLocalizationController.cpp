/*
 * Swaps the authored language objects once, at start; references that resolve to nothing are
 * skipped, so the lists may have gaps.
 */
#include "shell/HelpPanelLocalizationController.h"

#include "engine/Object.h"
#include "shell/InterfaceTexts.h"

namespace hb {

void HelpPanelLocalizationController::Start() {
    if (!InterfaceTexts::Russian()) return;
    for (const Ref<Object>& o : enTexts)
        if (Object* object = o.Get()) object->SetActive(false);
    for (const Ref<Object>& o : ruTexts)
        if (Object* object = o.Get()) object->SetActive(true);
}

}  // namespace hb
