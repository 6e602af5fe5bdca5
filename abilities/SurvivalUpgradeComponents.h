#pragma once
// The survival upgrades screen: one card per survival ability (its picture, the price
// the server charges for the next level, its level and bonus), the purchase button with
// its spinner, and the button's enabling by the selected ability. The purchase itself is
// UpgradesManager::TryToPurchaseASurvivalUpgrade (SurvivalUpgradesPurchase.cpp); the
// server's answer raises the card's "SurvivalAbilityPurchased"<id>.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace hb {

class Button;
class ConnectorController;
class Image;
class Object;
class Text;
struct SurvivalAbilitySO;

class UpgradeSurvivalAbilityController : public Component {
public:
    static constexpr Color kPurchasedColor{0.1690798f, 1.0f, 0.0f, 1.0f};
    static constexpr const char* kTitleObjectName = "AbilityTitle";
    static constexpr const char* kDescriptionObjectName = "AbilityDescription";

    Ref<Text> costObject;
    Ref<Image> imageObject;
    Ref<Image> bitcoinImageObject;
    SurvivalAbilitySO* abilityData = nullptr;
    Ref<Text> abilityLevelText;   ///< optional
    Ref<Text> abilityBonusText;   ///< optional
    Ref<Text> titleObject;        ///< found at start by name
    Ref<Text> descriptionObject;  ///< found at start by name
    std::vector<Ref<ConnectorController>> connectors;
    Ref<Object> selectionFrame;  ///< optional: shown while this card is selected

    void Start() override;
    void updateUI();
    void UpdateCost();
    void UpdateImageIfNeeded();
    void UpdateCostColor();
    void UpdateAbilityLevelText();
    void UpdateAbilityBonusText();
    int GetAbilityBonus() const;
    void UpdateConnectors();
    /// A tap on a card without a Button (one with a Button is tapped through its click,
    /// which the keyboard's focus presses too).
    void OnPointerClick(const PointerEventData& e) override;
    /// The tap: select this ability and show its texts.
    void OnCardTapped();

    /// The price of the next level of `ability`, as the server charges it.
    static int NextLevelPrice(const SurvivalAbilitySO& ability);
};

/// The install button. A tap with too little currency in the vault is refused on the
/// spot: the mistake sound, and `refusalText` (optional) says "Not enough crypto" until
/// another card is chosen.
class SurvivalPurchaseUpgradeButton : public Component {
public:
    Ref<Object> spinner;
    Ref<Button> button;
    Ref<Text> refusalText;
    Ref<Object> serverStatus;  ///< optional: the server's last answer, hidden under a refusal

    void Awake() override;
    void Start() override;
    void TaskOnClick();
    void BlockButtonAndShowSpinner();
    void UnblockButtonAndHideSpinner();
};

class SelectedSurvivalUpgradeController : public Component {
public:
    Ref<Object> upgradeButton;

    void Start() override;
    void onAbilityUpgradeSelected();
};

}  // namespace hb
