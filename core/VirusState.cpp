/*
 * Does the arithmetic of the virus's numbers, limiting some when they are read and others when
 * they change.
 */
#include "core/VirusState.h"

#include <algorithm>

namespace hb {

void VirusState::Rebuild(const VirusStats& stats) {
    maxHealth_ = stats.maxHealth;
    health_ = stats.maxHealth;
    power_ = stats.power;
    complexity_ = stats.complexity;
    powerModifier_ = 0;
}

// Only the result is clamped, the modifier keeps its full sum: base 2 with -3 reads 1, and after
// +1 it still reads 1.
int VirusState::Power() const {
    return std::max(1, power_ + powerModifier_);
}

bool VirusState::TakeDamage(int damage) {
    health_ -= damage;
    return health_ <= 0;
}

void VirusState::Heal(int heal) {
    health_ = std::min(maxHealth_, health_ + heal);
}

void VirusState::AddBonuses(const PermanentBonuses& added) {
    bonuses_.health += added.health;
    bonuses_.power += added.power;
    bonuses_.complexity += added.complexity;
}

int VirusState::CurrencyKeptOnDefeat() const {
    return std::min(currency_, currencyStorage_);
}

// A forced strike returns before the decrement, so it costs no charge.
bool VirusState::AbsorbWithInstaHack(bool forced) {
    if (forced || instaHackCharges_ <= 0) return false;
    --instaHackCharges_;
    return true;
}

void VirusState::ClearCharges() {
    shieldCharges_ = 0;
    instaHackCharges_ = 0;
    nullifierSelected_ = false;
}

void VirusState::ResetForLevel() {
    health_ = maxHealth_;
    busy_ = false;
    nullifierSelected_ = false;
}

}  // namespace hb
