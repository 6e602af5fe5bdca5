#pragma once
// SurvivalVirusManager: the virus inside a survival level (health, power, complexity,
// the busy flag) and the currency stolen in the current level. One instance for the run.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class SurvivalVirusManager : public Component {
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

    /// Singleton rule; the first one survives scene loads.
    void Awake() override;

    int GetCurrentCurrencyValue() const;
    /// Adds to the stolen count (no bound) and raises "SurvivalCurrencyCountChanged".
    void UpdateVirusCurrencyStolenCount(int valueToAdd);
    void ResetCurrentCurrencyStolenCountOnLevelRestart();
};

}  // namespace hb
