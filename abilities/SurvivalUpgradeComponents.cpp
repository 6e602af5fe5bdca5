/*
 * Runs the survival upgrade screen through events and the selection held by UpgradesManager. A
 * tapped card stores its ability there, and the selection event then updates the cards' frames,
 * the refusal line and the install button's state. The install button checks the vault, blocks
 * itself and hands over to UpgradesManager; a server success or error event releases it, while
 * purchase and vault events make the cards redraw from their records. Cards, button and enabling
 * controller do not call one another.
 */
#include "abilities/SurvivalUpgradeComponents.h"

#include <string>

#include "abilities/UpgradesManager.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/SurvivalAbilitySO.h"
#include "play/ConnectorController.h"
#include "shell/InterfaceTexts.h"
#include "shell/SoundManager.h"
#include "shell/TextKeys.h"
#include "survival/SurvivalHideoutManager.h"

namespace hb {

namespace {
void PlayClick() {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayClick();
}
}  // namespace

int UpgradeSurvivalAbilityController::NextLevelPrice(const SurvivalAbilitySO& ability) {
    // The price grows with the level owned: at a currencyCost of 100, level 0 pays 100 and level 2
    // pays 300. UpgradesManager::SurvivalUpgradePrice uses the same formula for the vault check,
    // so the two must change together or the card shows a price that is not the one tested.
    return ability.currencyCost * (ability.level + 1);
}

void UpgradeSurvivalAbilityController::Start() {
    if (abilityData) {
        // The event names carry the ability's id, so abilityData must be set before Start; a card
        // given its record later would miss these two events.
        EventManager::StartListening(
            events::EventNameWithId(events::kSurvivalAbilityPurchased, abilityData->id), this,
            &UpgradeSurvivalAbilityController::updateUI);
        EventManager::StartListening(
            events::EventNameWithId(events::kSurvivalAbilityUnlocked, abilityData->id), this,
            &UpgradeSurvivalAbilityController::updateUI);
    }
    // A refused purchase or a reply for the whole player can change every card's level.
    EventManager::StartListening(events::kSomeAbilityPurchased, this,
                                 &UpgradeSurvivalAbilityController::updateUI);
    // The server's record of the player (the levels come with the vault) may arrive after
    // the screen opened; the vault's event closes every such update.
    EventManager::StartListening(events::kCurrencyInVaultValueChanged, this,
                                 &UpgradeSurvivalAbilityController::updateUI);
    EventManager::StartListening(events::kSurvivalAbilityUpgradeSelected, Ref<Component>(this), [this] {
        // Every card hears each selection and compares the selected record with its own by
        // pointer, so the newly chosen card shows its frame and the previous one hides it without
        // knowing about each other.
        if (selectionFrame)
            selectionFrame->SetActive(UpgradesManager::instance && abilityData &&
                                      UpgradesManager::instance->GetSelectedSurvivalUpgrade() == abilityData);
    });
    // A card with a Button is tapped through it, so the keyboard's focus reaches it too.
    if (Button* button = GetObject().GetComponent<Button>())
        button->AddListener(Ref<Component>(this), [self = Ref<UpgradeSurvivalAbilityController>(this)] {
            if (self) self->OnCardTapped();
        });
    updateUI();
    World& world = GetObject().GetWorld();
    // If no object has this name, the reference keeps its earlier value, and OnCardTapped skips a
    // text that is not there.
    if (Object* t = world.Find(kTitleObjectName)) titleObject = t->GetComponent<Text>();
    if (Object* d = world.Find(kDescriptionObjectName)) descriptionObject = d->GetComponent<Text>();
    if (selectionFrame) selectionFrame->SetActive(false);
}

void UpgradeSurvivalAbilityController::updateUI() {
    // The helpers below use abilityData without testing it, so this check protects them; call them
    // through updateUI unless the record is known to be set.
    if (abilityData == nullptr) return;
    UpdateCost();
    UpdateImageIfNeeded();
    UpdateCostColor();
    UpdateAbilityLevelText();
    UpdateAbilityBonusText();
}

void UpgradeSurvivalAbilityController::UpdateCost() {
    if (costObject) costObject->text = std::to_string(NextLevelPrice(*abilityData));
}

void UpgradeSurvivalAbilityController::UpdateImageIfNeeded() {
    if (imageObject) {
        imageObject->sprite.id = abilityData->abilityImage;
        // Only the available case sets the alpha. An unavailable ability keeps whatever alpha the
        // picture already has.
        if (abilityData->isAvailableForPurchase) {
            imageObject->color.a = 1.0f;
            UpdateConnectors();
        }
    }
    // A level owned counts as bought: the card turns green.
    if (abilityData->isPurchased || abilityData->level > 0) {
        // Runs after the availability step and replaces the whole colour, alpha included, so an
        // owned ability is fully opaque even when it is not available for purchase.
        if (imageObject) imageObject->color = kPurchasedColor;
        if (Image* own = GetObject().GetComponent<Image>()) own->color = kPurchasedColor;
        UpdateConnectors();
    }
}

void UpgradeSurvivalAbilityController::UpdateCostColor() {
    // An unavailable ability has its price and coin dimmed to 50/255, about 0.2, rather than
    // hidden.
    const float alpha = abilityData->isAvailableForPurchase ? 1.0f : 50.0f / 255.0f;
    if (costObject) costObject->color = Color{1.0f, 1.0f, 1.0f, alpha};
    if (bitcoinImageObject) bitcoinImageObject->color = Color{1.0f, 1.0f, 1.0f, alpha};
}

void UpgradeSurvivalAbilityController::UpdateAbilityLevelText() {
    if (!abilityLevelText) return;
    const std::string& title = InterfaceTexts::Pick(abilityData->title, abilityData->titleRU);
    // At level 0 the card shows the bare title, with no level number.
    if (abilityData->level == 0) {
        abilityLevelText->text = title;
        return;
    }
    // The inner call puts in the title and the outer one the level.
    abilityLevelText->text = InterfaceTexts::Fill(
        InterfaceTexts::Fill(InterfaceTexts::Say(texts::kSurvivalCardLevel), "{title}", title), "{level}",
        std::to_string(abilityData->level));
}

void UpgradeSurvivalAbilityController::UpdateAbilityBonusText() {
    if (!abilityBonusText) return;
    // The total is the bonus per level times the level: a bonus of 5 at level 3 shows 15. Level 0
    // gets its own text instead of a zero.
    abilityBonusText->text =
        abilityData->level == 0
            ? InterfaceTexts::Say(texts::kSurvivalCardNoBonus)
            : InterfaceTexts::Fill(InterfaceTexts::Say(texts::kSurvivalCardBonus), "{bonus}",
                                   std::to_string(GetAbilityBonus() * abilityData->level));
}

int UpgradeSurvivalAbilityController::GetAbilityBonus() const {
    if (abilityData == nullptr) return 0;
    const SurvivalAbilitySO& a = *abilityData;
    // The first positive field in this order is taken, so a record with healthBonus 0, powerBonus
    // 4 and sizeBonus 2 yields 4. The card has room for one number; a record with several bonuses
    // shows just the earliest.
    for (int v :
         {a.healthBonus, a.powerBonus, a.complexityBonus, a.maximumCurrencyTheftBonus, a.traceDifficultyBonus,
          a.sizeBonus, a.maxMinersNodesCountBonus, a.maxDefenceNodesCountBounus, a.currencyStorageSizeBonus})
        if (v > 0) return v;
    return 0;
}

void UpgradeSurvivalAbilityController::UpdateConnectors() {
    for (const Ref<ConnectorController>& c : connectors)
        if (c) c->SimpleEnableConnector();
}

void UpgradeSurvivalAbilityController::OnPointerClick(const PointerEventData&) {
    // With a Button on the card, Start has already tied its click to OnCardTapped; handling the
    // pointer here as well would select twice and play the sound twice.
    if (GetObject().GetComponent<Button>() == nullptr) OnCardTapped();  // else the Button's click does
}

void UpgradeSurvivalAbilityController::OnCardTapped() {
    if (abilityData == nullptr) return;
    PlayClick();
    if (UpgradesManager* upgrades = UpgradesManager::instance.Get())
        upgrades->SetSelectedSurvivalUpgrade(abilityData);
    if (titleObject) titleObject->text = InterfaceTexts::Pick(abilityData->title, abilityData->titleRU);
    if (descriptionObject)
        descriptionObject->text = InterfaceTexts::Pick(abilityData->description, abilityData->descriptionRU);
}

void SurvivalPurchaseUpgradeButton::Awake() {
    // Any successful server request releases the button, not just a purchase. UpgradesManager also
    // raises this event when it declines to send a request, which is how the spinner goes away
    // then.
    EventManager::StartListening(events::kServerRequestSuccess, this,
                                 &SurvivalPurchaseUpgradeButton::UnblockButtonAndHideSpinner);
    // A failed purchase frees the button too (the loader panel says what went wrong).
    EventManager::StartListening(events::kServerRequestError, this,
                                 &SurvivalPurchaseUpgradeButton::UnblockButtonAndHideSpinner);
    EventManager::StartListening(events::kSurvivalAbilityUpgradeSelected, Ref<Component>(this), [this] {
        // The refusal belonged to the card chosen before, so a new selection removes it.
        if (Text* line = refusalText.Get()) line->text.clear();
    });
}

void SurvivalPurchaseUpgradeButton::Start() {
    // A button assigned beforehand is kept; otherwise the one on this object is used.
    if (!button) button = GetObject().GetComponent<Button>();
    if (button) {
        button->AddListener(Ref<Component>(this), [this] { TaskOnClick(); });
        button->AddPointerDownListener(Ref<Component>(this), [] { PlayClick(); });
    }
}

void SurvivalPurchaseUpgradeButton::TaskOnClick() {
    UpgradesManager* manager = UpgradesManager::instance.Get();
    const SurvivalAbilitySO* selected = manager ? manager->GetSelectedSurvivalUpgrade() : nullptr;
    const SurvivalHideoutManager* hideout = SurvivalHideoutManager::instance.Get();
    // Checked before blocking, so a refusal shows no spinner and sends nothing. A price equal to
    // the vault's content passes: 300 in the vault buys a level costing 300. With no selection or
    // no hideout the tap goes on, and TryToPurchaseASurvivalUpgrade ends it with the success
    // event.
    if (selected && hideout &&
        hideout->GetCurrencyInVaultValue() < UpgradesManager::SurvivalUpgradePrice(*selected)) {
        if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayMistake();
        if (Text* line = refusalText.Get()) line->text = InterfaceTexts::Say(texts::kUpgradesNotEnough);
        // Hidden so that an older server answer does not stand beside the new refusal.
        if (Object* status = serverStatus.Get()) status->SetActive(false);
        return;
    }
    // Must come before the purchase call, which can raise kServerRequestSuccess before it returns;
    // blocking afterwards could leave the button disabled with the spinner turning.
    BlockButtonAndShowSpinner();
    if (UpgradesManager* upgrades = UpgradesManager::instance.Get())
        upgrades->TryToPurchaseASurvivalUpgrade();
    else
        UnblockButtonAndHideSpinner();
}

void SurvivalPurchaseUpgradeButton::BlockButtonAndShowSpinner() {
    if (spinner) spinner->SetActive(true);
    if (button) button->interactable = false;
}

void SurvivalPurchaseUpgradeButton::UnblockButtonAndHideSpinner() {
    if (spinner) spinner->SetActive(false);
    if (button) {
        const SurvivalAbilitySO* selected =
            UpgradesManager::instance ? UpgradesManager::instance->GetSelectedSurvivalUpgrade() : nullptr;
        // Releasing does not simply enable: the button becomes interactable only if the ability
        // selected now is available, and stays disabled with no selection.
        button->interactable = selected && selected->isAvailableForPurchase;
    }
}

void SelectedSurvivalUpgradeController::Start() {
    EventManager::StartListening(events::kSurvivalAbilityUpgradeSelected, this,
                                 &SelectedSurvivalUpgradeController::onAbilityUpgradeSelected);
}

void SelectedSurvivalUpgradeController::onAbilityUpgradeSelected() {
    if (!upgradeButton) return;
    Button* b = upgradeButton->GetComponent<Button>();
    const SurvivalAbilitySO* selected =
        UpgradesManager::instance ? UpgradesManager::instance->GetSelectedSurvivalUpgrade() : nullptr;
    // The same condition as in UnblockButtonAndHideSpinner, so selecting a card and finishing a
    // request leave the button in the same state.
    if (b) b->interactable = selected && selected->isAvailableForPurchase;
}

}  // namespace hb
