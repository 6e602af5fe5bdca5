#pragma once
// FirstTimeActiveAbilityUsedDialogController: the short explanation the first time the
// player uses the shield, insta-hack, the nullifier (when it is armed, not when it fires)
// or runtime repair; each dialog once, as its record says (wasShowed). Opened through the
// scene's dialog panel (DialogPresenter).

#include "engine/Component.h"

namespace hb {

struct DialogSO;

class FirstTimeActiveAbilityUsedDialogController : public Component {
public:
    DialogSO* circumspectionShieldDialogSO = nullptr;
    DialogSO* instaHackDialogSO = nullptr;
    DialogSO* nullifierDialogSO = nullptr;
    DialogSO* runtimeRepairDialogSO = nullptr;

    /// Listens to "circumspectionShieldAbilityUsed", "instaHackAbilityUsed",
    /// "onNullifierSelected" and "runtimeRepairAbilityUsed".
    void Start() override;
    void onAbilityUsed();
    void onInstaHackAbilityUsed();
    void onNullifierSelected();
    void onRuntimeRepairUsed();

    /// Opens `dialog` unless it is missing or already shown.
    static void ShowOnce(DialogSO* dialog);
};

}  // namespace hb
