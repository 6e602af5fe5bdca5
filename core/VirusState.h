#pragma once
// VirusState: the virus of one game mode, between levels and inside one: health, power,
// complexity, the busy flag, the spider's and the vampire's modifiers, the permanent
// bonuses, the currency and the active-ability charges.
//
// A plain value: it raises no event, writes no file and ends no level. Its owner does
// those (GameManager in story mode, SurvivalVirusManager in survival), so the rules of
// the numbers can be read, and tested, here on their own.

namespace hb {

/// What a recompute builds the virus from: its maximum health, base power and complexity.
struct VirusStats {
    int maxHealth = 6;
    int power = 2;
    int complexity = 1;
};

/// Bonuses that stay with the player (dialog rewards, the console); stored in the player file.
struct PermanentBonuses {
    int health = 0;
    int power = 0;
    int complexity = 0;
};

class VirusState {
public:
    /// Maximum health, base power and complexity from `stats`, full health, the vampire's
    /// power modifier cleared. The damage modifier, the busy flag, the bonuses, the currency
    /// and the charges are left as they are.
    void Rebuild(const VirusStats& stats);

    int MaxHealth() const { return maxHealth_; }
    /// May be 0 or below after the strike that ended a level.
    int Health() const { return health_; }
    int MissedHealth() const { return maxHealth_ - health_; }
    /// The base power with the vampire's modifier, never below 1.
    int Power() const;
    /// The power before the vampire's modifier.
    int BasePower() const { return power_; }
    int Complexity() const { return complexity_; }

    /// Takes `damage` off the health, without a floor. True when the health is now at 0 or below.
    bool TakeDamage(int damage);
    /// Up to the maximum health.
    void Heal(int heal);
    void HealFully() { health_ = maxHealth_; }

    bool IsBusy() const { return busy_; }
    void SetBusy(bool busy) { busy_ = busy; }

    /// -1 per connected vampire node; cleared by Rebuild.
    int PowerModifier() const { return powerModifier_; }
    void AdjustPowerModifier(int delta) { powerModifier_ += delta; }
    /// Added to every damaging node's strike (+1 per connected spider node in story mode).
    int DamageModifier() const { return damageModifier_; }
    void AdjustDamageModifier(int delta) { damageModifier_ += delta; }
    void ClearDamageModifier() { damageModifier_ = 0; }

    const PermanentBonuses& Bonuses() const { return bonuses_; }
    void SetBonuses(const PermanentBonuses& bonuses) { bonuses_ = bonuses; }
    void AddBonuses(const PermanentBonuses& added);

    int Currency() const { return currency_; }
    void SetCurrency(int currency) { currency_ = currency; }
    void AddCurrency(int added) { currency_ += added; }
    /// How much currency survives a defeat (the wallet upgrades).
    int CurrencyStorage() const { return currencyStorage_; }
    void SetCurrencyStorage(int storage) { currencyStorage_ = storage; }
    /// What a defeat leaves of the currency: the currency, cut to the storage.
    int CurrencyKeptOnDefeat() const;

    /// The shield's steps left in this level (0: no shield).
    int ShieldCharges() const { return shieldCharges_; }
    void ActivateShield(int charges) { shieldCharges_ = charges; }
    void SpendShieldCharge() { --shieldCharges_; }
    /// The insta-hack's charges left in this level.
    int InstaHackCharges() const { return instaHackCharges_; }
    void ActivateInstaHack(int charges) { instaHackCharges_ = charges; }
    void SpendInstaHackCharge() { --instaHackCharges_; }
    /// An insta-hack charge takes a strike that is not forced: true when one did (and was spent).
    bool AbsorbWithInstaHack(bool forced);
    bool IsNullifierSelected() const { return nullifierSelected_; }
    void SelectNullifier(bool selected) { nullifierSelected_ = selected; }
    /// What an ended level leaves: no shield, no insta-hack charge, no nullifier selected.
    void ClearCharges();

    /// A level's start: full health, not busy, no nullifier selected.
    void ResetForLevel();

private:
    int maxHealth_ = 6;
    int health_ = 6;
    int power_ = 2;
    int complexity_ = 1;
    bool busy_ = false;
    int powerModifier_ = 0;
    int damageModifier_ = 0;
    PermanentBonuses bonuses_;
    int currency_ = 0;
    int currencyStorage_ = 0;
    int shieldCharges_ = 0;
    int instaHackCharges_ = 0;
    bool nullifierSelected_ = false;
};

}  // namespace hb
