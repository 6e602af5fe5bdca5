#pragma once
// ShieldAbilityController: the circumspection shield's button. Used once per level, it
// gives the shield its charges (GameManager.InitializeCircumspectionShield); each charge
// swallows one rise of the alert count or one disconnection point (the alert's rules),
// and `stepsText` counts the charges left. Locked in survival mode.

#include "abilities/ActiveAbilityButton.h"

namespace hb {

class Text;

class ShieldAbilityController : public ActiveAbilityButton {
public:
    Ref<Text> stepsText;

    /// Unlocks when the upgrade is bought (not in survival mode), listens to
    /// "circumspectionShieldAbilityUsed" and "circumspectionShieldDecreased", takes the tap.
    void Start() override;
    /// Once: raises "circumspectionShieldAbilityUsed", fills the overlay, reports the use.
    void TaskOnClick() override;
    void onShieldAbilityUsed();
    void onShieldValueChange();
};

}  // namespace hb
