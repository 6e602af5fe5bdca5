/*
 * Holds the current selection and carries out a story purchase. TryToPurchaseAnUpgrade checks the
 * flags and the balance, takes the price, marks the upgrade purchased, opens the upgrades it lists
 * and then recomputes the virus. Each flag change is written to the saved list before its event is
 * raised, so listeners that redraw from the flags find them up to date.
 */
#include "abilities/UpgradesManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "core/SingletonRule.h"
#include "engine/base/Log.h"
#include "persistence/AbilityDTO.h"
#include "persistence/AbilitySO.h"
#include "persistence/PersistanceHelper.h"
#include "shell/AnalyticsManager.h"

namespace hb {

namespace {

/// The upgrade's flags into the abilities file, through the game state's saved list. A
/// save written before the upgrade existed in the content has no entry for it: the entry
/// is added, or the purchase (already paid for) would be lost at the next start.
void WriteThrough(const AbilitySO& ability) {
    GameManager* game = GameManager::instance.Get();
    if (game == nullptr) return;
    std::vector<AbilityDTO>& saved = game->GetAllAbilities().allAbilities;
    const bool known =
        std::any_of(saved.begin(), saved.end(), [&](const AbilityDTO& e) { return e.id == ability.id; });
    if (!known) {
        Log::Info("Upgrade " + std::to_string(ability.id) + " was not in the saved upgrades; adding it");
        saved.push_back(AbilityDTO::CreateFromSO(ability));
    }
    // Runs for new and known entries alike, after the add, so the list handed over has an entry
    // with this id.
    PersistanceHelper::UpdateAbilityDataFromSO(game->GetAllAbilities(), ability);
}

}  // namespace

Ref<UpgradesManager> UpgradesManager::instance;

void UpgradesManager::Awake() {
    ClaimInstance(instance, *this, SceneLifetime::OneScene);
}

void UpgradesManager::SetSelectedUpgrade(AbilitySO* ability) {
    // Stored before the event, because listeners such as the cards read it back through
    // GetSelectedUpgrade.
    selectedAbility = ability;
    EventManager::TriggerEvent(events::kAbilityUpgradeSelected);
}

AbilitySO* UpgradesManager::GetSelectedUpgrade() const {
    return selectedAbility;
}

void UpgradesManager::TryToPurchaseAnUpgrade() {
    AbilitySO* selected = selectedAbility;
    // A purchased upgrade is never bought twice, whatever an old save says of its
    // availability.
    if (selected == nullptr || !selected->isAvailableForPurchase || selected->isPurchased) return;
    GameManager* game = GameManager::instance.Get();
    if (game == nullptr) return;
    const int cost = selected->currencyCost;
    // With a price of 100, a balance of 100 goes on and leaves 0, while 99 returns here with
    // nothing changed.
    if (game->GetCurrentCurrencyVaule() < cost) return;

    game->UpdateCryptoCurrencyCount(-cost, true);
    PurchaseAbility(selected);
    // Follows PurchaseAbility, so an upgrade that lists itself is already purchased and gets
    // skipped instead of going back on sale.
    UnlockAbility(selected->abilitiesToUnlock);
    // Has to wait until the purchased flag is set, so that the new upgrade can count in the
    // result.
    game->RecomputeVirusParams();
    Log::Info("Upgrade purchased: " + std::to_string(selected->id) + " for " + std::to_string(cost));
    if (AnalyticsManager* analytics = AnalyticsManager::instance.Get())
        analytics->UpgradeBought(std::to_string(selected->id));
}

void UpgradesManager::PurchaseAbility(AbilitySO* abilityToPurchase) {
    if (abilityToPurchase == nullptr) return;
    abilityToPurchase->isAvailableForPurchase = false;
    abilityToPurchase->isPurchased = true;
    WriteThrough(*abilityToPurchase);
    EventManager::TriggerEvent(events::EventNameWithId(events::kAbilityPurchased, abilityToPurchase->id));
    EventManager::TriggerEvent(events::kSomeAbilityPurchased);
}

void UpgradesManager::UnlockAbility(const std::vector<AbilitySO*>& abilitiesToUnlock) {
    for (AbilitySO* ability : abilitiesToUnlock) {
        // A null ends the list instead of being skipped: from {A, null, B} only A is opened.
        if (ability == nullptr) break;
        // Two upgrades may open the same one; once bought it stays bought and off sale.
        if (ability->isPurchased) continue;
        ability->isAvailableForPurchase = true;
        WriteThrough(*ability);
        EventManager::TriggerEvent(events::EventNameWithId(events::kAbilityUnlocked, ability->id));
    }
}

// The first obstacle found is the one reported, so the order matters: an upgrade of act 2 that is
// also too expensive gives ActRestricted while only act 1 is available, and NotEnoughCurrency
// after that. A missing GameManager is reported as Locked, since neither act nor balance can be
// read.
UpgradeRefusal UpgradesManager::WhyNotPurchasable(const AbilitySO* ability) {
    if (ability == nullptr) return UpgradeRefusal::NothingSelected;
    if (ability->isPurchased) return UpgradeRefusal::AlreadyPurchased;
    if (!ability->isAvailableForPurchase) return UpgradeRefusal::Locked;
    const GameManager* game = GameManager::instance.Get();
    if (game == nullptr) return UpgradeRefusal::Locked;
    if (game->getAvailableAct() < ability->actRestriction) return UpgradeRefusal::ActRestricted;
    if (game->GetCurrentCurrencyVaule() < ability->currencyCost) return UpgradeRefusal::NotEnoughCurrency;
    return UpgradeRefusal::None;
}

// Kept apart from the story selection: choosing a survival upgrade leaves selectedAbility as it
// was and raises a different event.
void UpgradesManager::SetSelectedSurvivalUpgrade(SurvivalAbilitySO* ability) {
    selectedSurvivalAbility = ability;
    EventManager::TriggerEvent(events::kSurvivalAbilityUpgradeSelected);
}

SurvivalAbilitySO* UpgradesManager::GetSelectedSurvivalUpgrade() const {
    return selectedSurvivalAbility;
}

}  // namespace hb
