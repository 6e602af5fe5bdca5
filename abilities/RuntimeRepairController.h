#pragma once
// RuntimeRepairController: the runtime repair button. Used once per level, it raises
// "runtimeRepairAbilityUsed": the alert takes half the missing health as its price and
// the virus is healed to full (the alert's rules). Locked in survival mode. At full health
// there is nothing to repair: the tap is refused (and the use kept).

#include "abilities/ActiveAbilityButton.h"

namespace hb {

class RuntimeRepairController : public ActiveAbilityButton {
public:
    /// Unlocks when the upgrade is bought (not in survival mode) and takes the tap.
    void Start() override;
    /// Once: raises "runtimeRepairAbilityUsed", fills the overlay, reports the use.
    void TaskOnClick() override;

protected:
    bool TakesTap() const override;
};

}  // namespace hb
