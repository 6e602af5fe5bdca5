/*
 * Draws one card of the upgrade tree from the flags of its AbilitySO and turns a tap into a
 * selection. The tap hands the upgrade to UpgradesManager, which raises the selection event, and
 * UpdateSelection then compares the manager's choice with this card's upgrade to show or hide the
 * frame. Purchase and unlock events carrying this upgrade's id lead to updateUI, which repaints
 * the card from the current flags, so the flags have to be set before those events are raised.
 */
#include "abilities/UpgradeAbilityController.h"

#include <string>

#include "abilities/UpgradesManager.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/AbilitySO.h"
#include "play/ConnectorController.h"
#include "shell/InterfaceTexts.h"
#include "shell/SoundManager.h"
#include "shell/TextKeys.h"

namespace hb {

namespace {

// Cards still on sale are drawn with the full frame; locked ones keep the dim frame the
// scene gave them.
constexpr Color kAvailableFrame{1.0f, 1.0f, 1.0f, 1.0f};

Text* FindText(const char* name) {
    Object* o = FindObject(name);
    return o ? o->GetComponent<Text>() : nullptr;
}

}  // namespace

void UpgradeAbilityController::Start() {
    if (abilityData != nullptr) {
        // The id is part of the event name, so a purchase or unlock redraws the cards showing that
        // upgrade and not the whole tree.
        EventManager::StartListening(events::EventNameWithId(events::kAbilityPurchased, abilityData->id),
                                     this, &UpgradeAbilityController::updateUI);
        EventManager::StartListening(events::EventNameWithId(events::kAbilityUnlocked, abilityData->id), this,
                                     &UpgradeAbilityController::updateUI);
        if (Text* cost = costObject.Get()) cost->text = std::to_string(abilityData->currencyCost);
    }
    // No id here: a new selection must also reach the card selected before, so that it hides its
    // frame.
    EventManager::StartListening(events::kAbilityUpgradeSelected, this,
                                 &UpgradeAbilityController::UpdateSelection);
    if (Button* button = GetObject().GetComponent<Button>()) {
        // The listener holds a Ref and tests it, so a tap that comes after this component is gone
        // does nothing.
        Ref<UpgradeAbilityController> self(this);
        button->AddListener(Ref<Component>(this), [self] {
            if (self) self->OnCardTapped();
        });
        button->AddPointerDownListener(Ref<Component>(this), [] {
            if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayClick();
        });
    }
    updateUI();
    titleObject = FindText(kTitleObjectName);
    descriptionObject = FindText(kDescriptionObjectName);
    // A selection made before this card began listening raised its event too early for it, so the
    // frame is set once directly.
    UpdateSelection();
}

void UpgradeAbilityController::updateUI() {
    UpdateImageIfNeeded();
    UpdateCostWhenPurchased();
    UpdateCost();
    UpdateLabels();
}

void UpgradeAbilityController::UpdateImageIfNeeded() {
    if (abilityData == nullptr) return;
    Image* picture = imageObject.Get();
    if (picture) picture->sprite.id = abilityData->abilityImage;
    if (abilityData->isAvailableForPurchase) {
        if (picture) picture->color.a = 1.0f;
        UpdateConnectors();
    }
    // Comes after the available branch so that the purchased colour wins if both flags are set.
    if (abilityData->isPurchased) {
        if (picture) picture->color = kPurchasedColor;
        if (Image* background = GetObject().GetComponent<Image>()) background->color = kPurchasedColor;
        UpdateConnectors();
    }
}

void UpgradeAbilityController::UpdateCostWhenPurchased() {
    if (abilityData == nullptr || !abilityData->isPurchased) return;
    if (Text* cost = costObject.Get()) cost->text.clear();
    if (Image* coin = bitcoinImageObject.Get()) coin->GetObject().SetActive(false);
}

// Only colours change here, so a price cleared and a coin hidden by UpdateCostWhenPurchased stay
// that way. Unavailable upgrades get an alpha of 50/255, about 0.2.
void UpgradeAbilityController::UpdateCost() {
    if (abilityData == nullptr) return;
    const float alpha = abilityData->isAvailableForPurchase ? kAvailableCostAlpha : kUnavailableCostAlpha;
    const Color white{1.0f, 1.0f, 1.0f, alpha};
    if (Text* cost = costObject.Get()) cost->color = white;
    if (Image* coin = bitcoinImageObject.Get()) coin->color = white;
}

void UpgradeAbilityController::UpdateConnectors() {
    for (const Ref<ConnectorController>& link : connectors)
        if (ConnectorController* c = link.Get()) c->SimpleEnableConnector();
}

// A card without data still passes null on, which clears the selection, but the shared texts keep
// what they showed.
void UpgradeAbilityController::OnCardTapped() {
    if (UpgradesManager* manager = UpgradesManager::instance.Get()) manager->SetSelectedUpgrade(abilityData);
    if (abilityData == nullptr) return;
    if (Text* title = titleObject.Get())
        title->text = InterfaceTexts::Pick(abilityData->title, abilityData->titleRU);
    if (Text* description = descriptionObject.Get())
        description->text = InterfaceTexts::Pick(abilityData->description, abilityData->descriptionRU);
}

void UpgradeAbilityController::UpdateSelection() {
    Object* frame = selectionFrame.Get();
    if (frame == nullptr) return;
    const UpgradesManager* manager = UpgradesManager::instance.Get();
    // Without the null test on abilityData, a card with no upgrade would match an empty selection
    // and light its frame.
    frame->SetActive(abilityData != nullptr && manager != nullptr &&
                     manager->GetSelectedUpgrade() == abilityData);
}

void UpgradeAbilityController::UpdateLabels() {
    if (abilityData == nullptr) return;
    const bool open = abilityData->isAvailableForPurchase || abilityData->isPurchased;
    if (Object* lock = lockOverlay.Get()) lock->SetActive(!open);
    // Purchased is excluded because UpdateImageIfNeeded has already painted this same background
    // in kPurchasedColor, and this step runs after it.
    if (abilityData->isAvailableForPurchase && !abilityData->isPurchased)
        if (Image* background = GetObject().GetComponent<Image>()) background->color = kAvailableFrame;
    if (Text* name = nameText.Get()) {
        name->text = InterfaceTexts::Pick(abilityData->title, abilityData->titleRU);
        name->color.a = open ? 1.0f : 0.45f;
    }
    if (Text* badge = actBadge.Get()) {
        const GameManager* game = GameManager::instance.Get();
        // With act 1 available, an unpurchased upgrade restricted to act 2 shows the badge (1 <
        // 2); once act 2 is available it is hidden. Without a GameManager the badge stays hidden.
        const bool restricted = game != nullptr && !abilityData->isPurchased &&
                                game->getAvailableAct() < abilityData->actRestriction;
        badge->GetObject().SetActive(restricted);
        badge->text = InterfaceTexts::Fill(InterfaceTexts::Say(texts::kUpgradesActBadge), "{act}",
                                           std::to_string(abilityData->actRestriction));
    }
}

}  // namespace hb
