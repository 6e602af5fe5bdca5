#include "survival/SurvivalVirusManager.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/InterfaceSlot.h"
#include "core/SingletonRule.h"
#include "survival/SurvivalAbilitiesHelper.h"
#include "survival/SurvivalGameManager.h"

namespace hb {

Ref<SurvivalVirusManager> SurvivalVirusManager::instance;

void SurvivalVirusManager::Awake() {
    // A duplicate recomputes too before it goes: harmless, it is removed at the frame's end.
    if (ClaimInstance(instance, *this, SceneLifetime::SurvivesSceneLoads))
        InterfaceSlot<SurvivalCurrency>::Register(*this, *this);
    RecomputeVirusParams();
}

void SurvivalVirusManager::RecomputeVirusParams() {
    maxVirusHealth = SurvivalAbilitiesHelper::GatherVirusHealth() + BASE_VIRUS_HEALTH + independentHealthBonus;
    playerVirusPower = SurvivalAbilitiesHelper::GatherVirusPower() + BASE_VIRUS_POWER + independentPowerBonus;
    playerVirusComplexity = SurvivalAbilitiesHelper::GatherVirusComplexity() + BASE_VIRUS_COMPLEXITY + independentComplexityBonus;
    currentVirusHealth = maxVirusHealth;
    currentCurrencyStolenCount = 0;
    virusPowerModifier = 0;
}

void SurvivalVirusManager::DealDamageToVirus(int damage, bool /*forceDamageToBeDone*/) {
    currentVirusHealth -= damage;
    if (currentVirusHealth <= 0)
        if (SurvivalGameManager* game = SurvivalGameManager::instance.Get()) game->CompleteLevel(false);
    EventManager::TriggerEvent(events::kDealDamageToVirus);
}

void SurvivalVirusManager::HealVirus(int heal) {
    currentVirusHealth = std::min(maxVirusHealth, currentVirusHealth + heal);
    EventManager::TriggerEvent(events::kHealVirus);
}

void SurvivalVirusManager::HackingOrConnecting() { isPlayerVirusBusy = true; }
void SurvivalVirusManager::EndHackingOrConnecting() { isPlayerVirusBusy = false; }
bool SurvivalVirusManager::GetPlayerVirusStatus() const { return isPlayerVirusBusy; }

int SurvivalVirusManager::GetCurrentVirusHealth() const { return currentVirusHealth; }
int SurvivalVirusManager::GetMaxVirusHealth() const { return maxVirusHealth; }
int SurvivalVirusManager::GetMissedVirusHealth() const { return maxVirusHealth - currentVirusHealth; }
int SurvivalVirusManager::GetPlayerVirusPower() const { return std::max(1, playerVirusPower + virusPowerModifier); }
int SurvivalVirusManager::GetPlayerVirusComplexity() const { return playerVirusComplexity; }

void SurvivalVirusManager::IncreaseBonusVirusPowerValue() { ++virusPowerModifier; }
void SurvivalVirusManager::DecreaseBonusVirusPowerValue() { --virusPowerModifier; }
int SurvivalVirusManager::GetBonusVirusPowerValue() const { return virusPowerModifier; }
void SurvivalVirusManager::IncreaseBonusDamageValue() { ++nodesDamageModifier; }
void SurvivalVirusManager::DecreaseBonusDamageValue() { --nodesDamageModifier; }
int SurvivalVirusManager::GetBonusDamageValue() const { return nodesDamageModifier; }

int SurvivalVirusManager::GetCurrentCurrencyValue() const { return currentCurrencyStolenCount; }

void SurvivalVirusManager::UpdateVirusCurrencyStolenCount(int valueToAdd) {
    currentCurrencyStolenCount += valueToAdd;
    EventManager::TriggerEvent(events::kSurvivalCurrencyCountChanged);
}

void SurvivalVirusManager::ResetCurrentCurrencyStolenCountOnLevelRestart() { currentCurrencyStolenCount = 0; }

void SurvivalVirusManager::ResetLevelData() {
    isPlayerVirusBusy = false;
    currentVirusHealth = maxVirusHealth;
}

}  // namespace hb
