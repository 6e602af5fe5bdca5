#pragma once
// InstaHackAbilityController: the insta-hack button. Used once per level, it gives two
// charges (GameManager.InitializeInstaHack): while they last a hack step takes any node
// but the core at once, and a damaging node uses a charge instead of striking back.
// `stepsText` counts the charges left. Locked in survival mode.

#include "abilities/ActiveAbilityButton.h"

namespace hb {

class Text;

class InstaHackAbilityController : public ActiveAbilityButton {
public:
    Ref<Text> stepsText;

    /// Unlocks when the upgrade is bought (not in survival mode), listens to
    /// "instaHackAbilityUsed" and "instaHackValueDecreased", takes the tap.
    void Start() override;
    /// Once: raises "instaHackAbilityUsed", fills the overlay, reports the use.
    void TaskOnClick() override;
    void onInstaHackAbilityUsed();
    void onInstaHackValueChange();
};

}  // namespace hb
