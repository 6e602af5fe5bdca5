#pragma once
// SurvivalVirusManager: the virus inside a survival level (health, power, complexity,
// the busy flag) and the currency stolen in the current level. One instance for the run.
//
// The virus is recomputed from the survival abilities before each level (and whenever
// the server changes their levels); a recomputation restores full health and clears
// the stolen count. The numbers are a VirusState, as the story's are; survival uses
// neither its charges nor its currency storage.

#include "core/SurvivalHandoff.h"
#include "core/VirusState.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class SurvivalVirusManager : public Component, public SurvivalCurrency {
public:
    static Ref<SurvivalVirusManager> instance;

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
    /// The base power with the vampire's modifier, at least 1.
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

    /// Bonuses added to every recompute (none in the game today).
    void SetPermanentBonuses(const PermanentBonuses& bonuses);
    /// Read-only view of the numbers behind the getters.
    const VirusState& Virus() const { return virus_; }

    static constexpr VirusStats kBaseStats{.maxHealth = 4, .power = 2, .complexity = 1};

private:
    VirusState virus_{};
};

}  // namespace hb
