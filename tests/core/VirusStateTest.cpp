// The virus's numbers on their own: what a rebuild keeps, the power floor, strikes and
// heals, the insta-hack's absorption and what a defeat leaves of the currency.

#include <gtest/gtest.h>

#include "core/VirusState.h"

namespace hb {
namespace {

// Puts a new state through Rebuild, so a test begins at full health: 6 of 6, with power 2 and
// complexity 1 unless it passes its own stats.
VirusState Built(const VirusStats& stats = {.maxHealth = 6, .power = 2, .complexity = 1}) {
    VirusState v;
    v.Rebuild(stats);
    return v;
}

TEST(VirusStateTest, RebuildHealsAndClearsTheVampireButKeepsWhatTheLevelOrThePlayerOwns) {
    VirusState v = Built();
    v.TakeDamage(4);
    v.AdjustPowerModifier(-1);
    v.AdjustDamageModifier(+2);
    v.SetBusy(true);
    v.SetCurrency(30);
    v.ActivateShield(3);
    v.ActivateInstaHack(2);
    // Bonuses are held apart from the stats. With all three at 1, the rebuild below still gives
    // exactly 9, 4 and 3, so Rebuild does not add them in.
    v.SetBonuses({.health = 1, .power = 1, .complexity = 1});

    // At this point health is 2 of 6 and the power modifier is -1. A modifier that survived the
    // rebuild would make the new power 3 instead of 4.
    v.Rebuild({.maxHealth = 9, .power = 4, .complexity = 3});

    EXPECT_EQ(v.MaxHealth(), 9);
    EXPECT_EQ(v.Health(), 9);
    EXPECT_EQ(v.Power(), 4) << "the vampire's modifier is cleared";
    EXPECT_EQ(v.Complexity(), 3);
    EXPECT_EQ(v.DamageModifier(), 2);
    EXPECT_TRUE(v.IsBusy());
    EXPECT_EQ(v.Currency(), 30);
    EXPECT_EQ(v.ShieldCharges(), 3);
    EXPECT_EQ(v.InstaHackCharges(), 2);
    EXPECT_EQ(v.Bonuses().health, 1);
}

TEST(VirusStateTest, PowerCountsTheVampiresButNeverFallsBelowOne) {
    struct Case {
        int base, modifier, expected;
    } cases[] = {{2, 0, 2}, {2, -1, 1}, {2, -5, 1}, {1, 0, 1}, {0, 0, 1}, {3, +1, 4}};
    for (const Case& c : cases) {
        VirusState v = Built({.maxHealth = 6, .power = c.base, .complexity = 1});
        v.AdjustPowerModifier(c.modifier);
        EXPECT_EQ(v.Power(), c.expected) << c.base << " with " << c.modifier;
        EXPECT_EQ(v.BasePower(), c.base);
    }
}

TEST(VirusStateTest, StrikesHaveNoFloorAndTellWhenTheVirusIsDownHealsStopAtTheMaximum) {
    VirusState v = Built();
    EXPECT_FALSE(v.TakeDamage(5));
    EXPECT_EQ(v.Health(), 1);
    EXPECT_EQ(v.MissedHealth(), 5);
    EXPECT_TRUE(v.TakeDamage(3));
    EXPECT_EQ(v.Health(), -2) << "the killing strike is kept whole";
    // Healing starts from the negative value: -2 + 4 = 2. Had the strike been cut at 0, this would
    // give 4.
    v.Heal(4);
    EXPECT_EQ(v.Health(), 2);
    v.Heal(100);
    EXPECT_EQ(v.Health(), 6);
    EXPECT_TRUE(Built().TakeDamage(6)) << "exactly 0 is down";
}

TEST(VirusStateTest, AnInstaHackChargeTakesOnlyStrikesThatAreNotForced) {
    VirusState v = Built();
    EXPECT_FALSE(v.AbsorbWithInstaHack(false)) << "no charge yet";
    v.ActivateInstaHack(2);
    // A refused forced strike must not spend a charge either, so the count is still 2 afterwards.
    EXPECT_FALSE(v.AbsorbWithInstaHack(true)) << "a forced strike (the core's) always lands";
    EXPECT_EQ(v.InstaHackCharges(), 2);
    EXPECT_TRUE(v.AbsorbWithInstaHack(false));
    EXPECT_TRUE(v.AbsorbWithInstaHack(false));
    EXPECT_FALSE(v.AbsorbWithInstaHack(false));
    EXPECT_EQ(v.InstaHackCharges(), 0);
}

TEST(VirusStateTest, ADefeatKeepsTheCurrencyCutToTheStorage) {
    struct Case {
        int currency, storage, kept;
    } cases[] = {{50, 100, 50}, {150, 100, 100}, {100, 100, 100}, {40, 0, 0}};
    for (const Case& c : cases) {
        VirusState v;
        v.SetCurrency(c.currency);
        v.SetCurrencyStorage(c.storage);
        EXPECT_EQ(v.CurrencyKeptOnDefeat(), c.kept) << c.currency << " in storage " << c.storage;
    }
}

TEST(VirusStateTest, AnEndedLevelDropsTheChargesAndANewOneStartsWholeAndFree) {
    VirusState v = Built();
    v.ActivateShield(3);
    v.ActivateInstaHack(2);
    v.SelectNullifier(true);
    v.ClearCharges();
    EXPECT_EQ(v.ShieldCharges(), 0);
    EXPECT_EQ(v.InstaHackCharges(), 0);
    EXPECT_FALSE(v.IsNullifierSelected());

    // Health drops to 3 first; otherwise the 6 expected after ResetForLevel would prove nothing.
    v.TakeDamage(3);
    v.SetBusy(true);
    v.SelectNullifier(true);
    v.ActivateShield(2);
    v.ResetForLevel();
    EXPECT_EQ(v.Health(), 6);
    EXPECT_FALSE(v.IsBusy());
    EXPECT_FALSE(v.IsNullifierSelected());
    EXPECT_EQ(v.ShieldCharges(), 2) << "a level's start leaves the charges to the abilities";
}

}  // namespace
}  // namespace hb
