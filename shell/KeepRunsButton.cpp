/*
 * Keeps the setting in Preferences alone, so IsOn reads it afresh each time, and picks the caption
 * text from that value after every change.
 */
#include "shell/KeepRunsButton.h"

#include "core/PreferenceKeys.h"
#include "engine/Object.h"
#include "engine/base/Preferences.h"
#include "shell/InterfaceTexts.h"
#include "shell/TextKeys.h"
#include "shell/TextLocalizationController.h"

namespace hb {

bool KeepRunsButton::IsOn() {
    return Preferences::GetInt(prefs::kKeepRecentRuns, 0) == 1;
}

void KeepRunsButton::Start() {
    // The base Start attaches the tap and sound listeners; without this call the button would not
    // react.
    ButtonBehaviour::Start();
    ShowState();
}

void KeepRunsButton::TaskOnClick() {
    Preferences::SetInt(prefs::kKeepRecentRuns, IsOn() ? 0 : 1);
    ShowState();
}

void KeepRunsButton::ShowState() {
    Object* caption = GetObject().FindChild("Caption");
    auto* words = caption ? caption->GetComponent<TextLocalizationController>() : nullptr;
    if (words == nullptr) return;
    words->localization =
        InterfaceTexts::Find(IsOn() ? texts::kSettingsKeepRunsOn : texts::kSettingsKeepRunsOff);
    words->Apply();
}

}  // namespace hb
