/*
 * Fills the Text on the component's own object from its text pair, once at Start and again on each
 * later Apply. If either is missing, it logs the object's name and changes nothing.
 */
#include "shell/TextLocalizationController.h"

#include "engine/Object.h"
#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "persistence/TextLocalizationSO.h"
#include "shell/InterfaceTexts.h"

namespace hb {

void TextLocalizationController::Start() {
    Apply();
}

void TextLocalizationController::Apply() {
    Text* text = GetObject().GetComponent<Text>();
    if (!text) {
        Log::Error("TextLocalizationController: no text component on \"" + GetObject().GetName() + "\"");
        return;
    }
    if (!localization) {
        Log::Error("TextLocalizationController: no text set on \"" + GetObject().GetName() + "\"");
        return;
    }
    // Dereferencing is allowed here because the null case has already returned.
    text->text = InterfaceTexts::Pick(*localization);
}

}  // namespace hb
