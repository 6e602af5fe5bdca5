#pragma once
// FirstTimeActiveAbilityUsedDialogController: the short explanation the first time the
// player uses the shield, insta-hack or the nullifier (when it is armed, not when it
// fires); each dialog once, as its record says (wasShowed). Opened through the scene's
// dialog panel (DialogPresenter). Runtime repair has none.

#include "engine/Component.h"

namespace hb {

struct DialogSO;

class FirstTimeActiveAbilityUsedDialogController : public Component {
public:
    DialogSO* circumspectionShieldDialogSO = nullptr;
    DialogSO* instaHackDialogSO = nullptr;
    DialogSO* nullifierDialogSO = nullptr;

    /// Listens to "circumspectionShieldAbilityUsed", "instaHackAbilityUsed" and
    /// "onNullifierSelected".
    void Start() override;
    void onAbilityUsed();
    void onInstaHackAbilityUsed();
    void onNullifierSelected();

    /// Opens `dialog` unless it is missing or already shown.
    static void ShowOnce(DialogSO* dialog);
};

}  // namespace hb
