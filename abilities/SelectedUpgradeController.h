#pragma once
// SelectedUpgradeController: whether the purchase button of the upgrade screen can be
// pressed for the selected upgrade: when it is on sale and the story has reached its
// act (or in survival mode). Set on every selection, and again after a purchase, so
// that a bought upgrade no longer offers its button.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class Button;
struct AbilitySO;

class SelectedUpgradeController : public Component {
public:
    Ref<Button> upgradeButton;

    /// Listens to "AbilityUpgradeSelected" and "SomeAbilityPurchased".
    void Start() override;
    void onAbilityUpgradeSelected();

    /// The rule above, for `ability` (null: not pressable).
    static bool CanPurchase(const AbilitySO* ability);
};

}  // namespace hb
