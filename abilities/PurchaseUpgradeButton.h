#pragma once
// PurchaseUpgradeButton: the purchase button of the upgrade screen. A tap buys the
// selected upgrade (UpgradesManager.TryToPurchaseAnUpgrade); the pointer going down on it
// plays the click sound. The button also shows the selected upgrade's price, and a
// status line says what happened: bought, or why not (nothing selected, locked, a later
// act, not enough currency), with the error sound for a refused tap. Enter presses it.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class Image;
class Text;
struct AbilitySO;
enum class UpgradeRefusal;

class PurchaseUpgradeButton : public Component {
public:
    Ref<Text> captionText;  ///< "INSTALL" / "INSTALLED" (optional)
    Ref<Text> priceText;    ///< the selected upgrade's price (optional)
    Ref<Image> coinIcon;    ///< beside the price (optional)
    Ref<Text> statusText;   ///< the answer to the last tap (optional)

    /// Attaches the tap and the pointer-down sound to the Button on this object; listens to
    /// "AbilityUpgradeSelected" and "SomeAbilityPurchased".
    void Start() override;
    /// Enter presses the button, as a tap does.
    void Update() override;
    void TaskOnClick();
    void OnPressed();
    /// Redraws caption and price for the selected upgrade, and clears the status line.
    void Refresh();

    /// What the status line says for `refusal` of `ability`.
    static std::string RefusalText(UpgradeRefusal refusal, const AbilitySO* ability);

private:
    void Say(const std::string& text, bool good);
};

}  // namespace hb
