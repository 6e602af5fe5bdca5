#pragma once
// SurvivalVirusManager: the virus inside a survival level (health, power, complexity,
// the busy flag) and the currency stolen in the current level. One instance for the run.
//
// The virus is recomputed from the survival abilities before each level (and whenever
// the server changes their levels); a recomputation restores full health and clears
// the stolen count.

#include "core/SurvivalHandoff.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class SurvivalVirusManager : public Component, public SurvivalCurrency {
public:
    static Ref<SurvivalVirusManager> instance;

    bool isPlayerVirusBusy = false;
    int BASE_VIRUS_HEALTH = 4;
    int BASE_VIRUS_POWER = 2;
    int BASE_VIRUS_COMPLEXITY = 1;
    int maxVirusHealth = 4;
    int currentVirusHealth = 4;
    int playerVirusPower = 2;
    int playerVirusComplexity = 1;
    int currentCurrencyStolenCount = 0;
    int virusPowerModifier = 0;  ///< -1 per connected vampire node
    int independentHealthBonus = 0;
    int independentPowerBonus = 0;
    int independentComplexityBonus = 0;
    int nodesDamageModifier = 0;  ///< added to every node's hack-step damage

    /// Singleton rule (the first one survives scene loads), then RecomputeVirusParams().
    void Awake() override;

    /// Health, power and complexity from the survival ability records that
    /// SurvivalGameManager holds (base values without them); full health, stolen count 0,
    /// power modifier 0. The damage modifier and the busy flag are left alone.
    void RecomputeVirusParams();
    /// Takes `damage` off the health (it may go below 0); at 0 or below the survival level
    /// is lost (SurvivalGameManager.CompleteLevel(false)); then raises "dealDamageToVirus".
    /// `forceDamageToBeDone` changes nothing in survival mode.
    void DealDamageToVirus(int damage, bool forceDamageToBeDone);
    /// Heals up to the maximum and raises "healVirus".
    void HealVirus(int heal);

    void HackingOrConnecting();
    void EndHackingOrConnecting();
    bool GetPlayerVirusStatus() const;

    int GetCurrentVirusHealth() const;
    int GetMaxVirusHealth() const;
    int GetMissedVirusHealth() const;
    /// playerVirusPower + virusPowerModifier, at least 1.
    int GetPlayerVirusPower() const;
    int GetPlayerVirusComplexity() const;

    void IncreaseBonusVirusPowerValue();
    void DecreaseBonusVirusPowerValue();
    int GetBonusVirusPowerValue() const;
    void IncreaseBonusDamageValue();
    void DecreaseBonusDamageValue();
    int GetBonusDamageValue() const;

    int GetCurrentCurrencyValue() const;
    /// Adds to the stolen count (no bound) and raises "SurvivalCurrencyCountChanged".
    void UpdateVirusCurrencyStolenCount(int valueToAdd) override;
    void ResetCurrentCurrencyStolenCountOnLevelRestart();
    /// Not busy, full health.
    void ResetLevelData();
};

}  // namespace hb
