#pragma once
// UpgradeAbilityController: one card of the upgrade tree. It shows the upgrade's picture
// and price in the look of its state (locked, available, purchased), lights the
// connectors to the cards it opens once it is available or bought, and on a tap selects
// the upgrade and writes its title and description into the screen's shared texts
// ("AbilityTitle", "AbilityDescription", found by name when the scene starts).
//
// The card's object carries a Button (the tap) and an Image (its background).

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace hb {

class ConnectorController;
class Image;
class Object;
class Text;
struct AbilitySO;

class UpgradeAbilityController : public Component {
public:
    /// The purchased look of picture and background.
    static constexpr Color kPurchasedColor{0.1690798f, 1.0f, 0.0f, 1.0f};
    static constexpr float kAvailableCostAlpha = 255.0f / 255.0f;
    static constexpr float kUnavailableCostAlpha = 50.0f / 255.0f;
    static constexpr const char* kTitleObjectName = "AbilityTitle";
    static constexpr const char* kDescriptionObjectName = "AbilityDescription";

    Ref<Text> costObject;
    Ref<Image> imageObject;
    Ref<Image> bitcoinImageObject;
    AbilitySO* abilityData = nullptr;
    Ref<Text> titleObject;        ///< found at start by name
    Ref<Text> descriptionObject;  ///< found at start by name
    std::vector<Ref<ConnectorController>> connectors;

    // The rest of the card's look (optional).
    Ref<Object> lockOverlay;     ///< shown while the upgrade is neither available nor bought
    Ref<Object> selectionFrame;  ///< shown while this card is the selected one
    Ref<Text> nameText;          ///< the upgrade's title on the card
    Ref<Text> actBadge;          ///< "ACT 2" while the story has not reached the upgrade's act

    /// Listens to "AbilityPurchased"<id>, "AbilityUnlocked"<id> and
    /// "AbilityUpgradeSelected", writes the price, draws the card and finds the shared texts.
    void Start() override;

    void updateUI();
    void UpdateImageIfNeeded();
    void UpdateCostWhenPurchased();
    void UpdateCost();
    void UpdateConnectors();
    /// The tap: select this upgrade and show its texts.
    void OnCardTapped();

private:
    void UpdateSelection();
    void UpdateLabels();
};

}  // namespace hb
