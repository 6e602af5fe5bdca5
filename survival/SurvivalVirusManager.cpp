/*
 * Holds the numbers of the survival virus in one VirusState and connects them to the rest of the
 * game. Damage, healing and stolen currency change the state first and raise their event
 * afterwards, so listeners read the new values. Damage that destroys the virus also fails the
 * level before its event goes out. RecomputeVirusParams() sets up the state for a raid from
 * abilities, base stats and permanent bonuses.
 */
#include "survival/SurvivalVirusManager.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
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

// Each stat is a plain sum: 3 health from abilities, the base 4 and a bonus of 0 make a maximum of
// 7. The stolen count is cleared directly on the state, so no currency event is raised.
void SurvivalVirusManager::RecomputeVirusParams() {
    const PermanentBonuses& bonuses = virus_.Bonuses();
    virus_.Rebuild(
        {.maxHealth = SurvivalAbilitiesHelper::GatherVirusHealth() + kBaseStats.maxHealth + bonuses.health,
         .power = SurvivalAbilitiesHelper::GatherVirusPower() + kBaseStats.power + bonuses.power,
         .complexity =
             SurvivalAbilitiesHelper::GatherVirusComplexity() + kBaseStats.complexity + bonuses.complexity});
    virus_.SetCurrency(0);
}

void SurvivalVirusManager::DealDamageToVirus(int damage, bool /*forceDamageToBeDone*/) {
    if (virus_.TakeDamage(damage))
        if (SurvivalGameManager* game = SurvivalGameManager::instance.Get()) {
            // The cause is noted only while the level is still running, so a hit after its end
            // does not replace the cause already recorded. It must come before CompleteLevel(),
            // which ends the level.
            if (!game->HasLevelEnded())
                if (GameManager* state = GameManager::instance.Get())
                    state->NoteLevelEndCause(LevelEndCause::VirusDestroyed);
            game->CompleteLevel(false);
        }
    EventManager::TriggerEvent(events::kDealDamageToVirus);
}

void SurvivalVirusManager::HealVirus(int heal) {
    virus_.Heal(heal);
    EventManager::TriggerEvent(events::kHealVirus);
}

// Busy is a flag and not a count: after two starts, a single end already frees the virus.
void SurvivalVirusManager::HackingOrConnecting() {
    virus_.SetBusy(true);
}
void SurvivalVirusManager::EndHackingOrConnecting() {
    virus_.SetBusy(false);
}
bool SurvivalVirusManager::GetPlayerVirusStatus() const {
    return virus_.IsBusy();
}

int SurvivalVirusManager::GetCurrentVirusHealth() const {
    return virus_.Health();
}
int SurvivalVirusManager::GetMaxVirusHealth() const {
    return virus_.MaxHealth();
}
int SurvivalVirusManager::GetMissedVirusHealth() const {
    return virus_.MissedHealth();
}
int SurvivalVirusManager::GetPlayerVirusPower() const {
    return virus_.Power();
}
int SurvivalVirusManager::GetPlayerVirusComplexity() const {
    return virus_.Complexity();
}

void SurvivalVirusManager::IncreaseBonusVirusPowerValue() {
    virus_.AdjustPowerModifier(+1);
}
void SurvivalVirusManager::DecreaseBonusVirusPowerValue() {
    virus_.AdjustPowerModifier(-1);
}
int SurvivalVirusManager::GetBonusVirusPowerValue() const {
    return virus_.PowerModifier();
}
void SurvivalVirusManager::IncreaseBonusDamageValue() {
    virus_.AdjustDamageModifier(+1);
}
void SurvivalVirusManager::DecreaseBonusDamageValue() {
    virus_.AdjustDamageModifier(-1);
}
int SurvivalVirusManager::GetBonusDamageValue() const {
    return virus_.DamageModifier();
}

int SurvivalVirusManager::GetCurrentCurrencyValue() const {
    return virus_.Currency();
}

void SurvivalVirusManager::UpdateVirusCurrencyStolenCount(int valueToAdd) {
    virus_.AddCurrency(valueToAdd);
    EventManager::TriggerEvent(events::kSurvivalCurrencyCountChanged);
}

// Raises no currency event, unlike UpdateVirusCurrencyStolenCount(), so a display driven by that
// event is not told of the reset.
void SurvivalVirusManager::ResetCurrentCurrencyStolenCountOnLevelRestart() {
    virus_.SetCurrency(0);
}

// Leaves the stolen count and both modifiers as they are; a restart that must lose the loot also
// needs the reset above.
void SurvivalVirusManager::ResetLevelData() {
    virus_.SetBusy(false);
    virus_.HealFully();
}

// Takes effect at the next RecomputeVirusParams(), which adds the bonuses into the stats.
void SurvivalVirusManager::SetPermanentBonuses(const PermanentBonuses& bonuses) {
    virus_.SetBonuses(bonuses);
}

}  // namespace hb
