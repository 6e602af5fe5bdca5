#pragma once
// BlindNullifierController: the blind nullifier's button. A tap arms it
// (GameManager.isBlindNullifierSelected); the next tap on a connected node with available
// neighbours fires it (node play) and "blindNullifierAbilityUsed" comes back here: the
// button then recharges over `maxStepsTillCharge` further connections (7 in act 1, 10 in
// act 2, 14 in act 3) and is ready again. Unlocks whenever its upgrade is bought, in
// every game mode.

#include "abilities/ActiveAbilityButton.h"

namespace hb {

class Text;

class BlindNullifierController : public ActiveAbilityButton {
public:
    static constexpr int kStepsAct1 = 7;
    static constexpr int kStepsAct2 = 10;
    static constexpr int kStepsAct3 = 14;

    Ref<Object> readyOverlay;  ///< shown while the nullifier is armed
    Ref<Text> stepsText;       ///< connections left while recharging (optional)
    int stepsTillCharge = 0;
    int maxStepsTillCharge = kStepsAct1;
    bool shouldStartCharging = false;

    /// Chooses the recharge by the current story level's act, unlocks when bought, takes
    /// the tap, listens to "NodeConnected" and "blindNullifierAbilityUsed".
    void Start() override;
    /// Ready: arms the nullifier, shows `readyOverlay`, raises "onNullifierSelected".
    void TaskOnClick() override;
    /// Ready again: interactable, icon shown, lock hidden, overlay empty, not charging.
    void UnlockAbility();
    void onAbilityUsed();
    void onNodeConnected();

private:
    void ShowSteps();
};

}  // namespace hb
