// The survival economy as the server keeps it: prices, purchases, raids, the random enemy
// and the top ten. The fixture catalogue: 0 Shell 100, 1 Overclock 150, 2 Bunker 200
// (hideout +1 side), 3 Siphon 120 (+50 theft per level), 4 Patch 10.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ServerTestFixture.h"
#include "server/GameRules.h"

namespace hb::test {
namespace {

using ServerEconomy = ServerTest;

int Fame(const GameClient& c, const Player& p) {
    return c.PlayerData(p.id)["fameAmount"].get<int>();
}
int Evidence(const GameClient& c, const Player& p) {
    return c.PlayerData(p.id)["evidenceAmount"].get<int>();
}

// The test keeps its own running balance in `vault` and compares it with the server's after each
// step. Refused steps carry price 0, so a refusal that charges anything shows up at the step that
// caused it.
TEST_P(ServerEconomy, PurchasesOnlyTheNextLevelAtItsPrice) {
    const auto& c = Client();
    Player a = c.Register("Alpha");
    EXPECT_EQ(c.Vault(a.id), 100) << "a new hideout starts with a little currency";

    // A refusal has to leave the 100 untouched, because the next purchase needs all of it and must
    // end at exactly 0.
    auto poor = c.Purchase(a, 1, 1);  // Overclock costs 150
    EXPECT_EQ(poor.code, 409);
    EXPECT_EQ(poor.Status(), "insufficient_funds");

    auto exact = c.Purchase(a, 0, 1);  // Shell level 1 costs exactly the 100 in the vault
    ASSERT_EQ(exact.Status(), "success") << exact.body;
    EXPECT_EQ(exact.json["playerData"]["currencyAmount"], 0);

    // The four sales below cost 200 + 300 + 10 + 20 = 530, so this funding keeps a lack of money
    // from masking the level checks.
    c.Fund(a, 1500);
    int vault = c.Vault(a.id);
    struct Step {
        int ability, level;
        const char* status;
        int price;
    };
    // The rows share one player, so their order matters: Shell 3 is refused while Shell stands at
    // 1 and accepted once level 2 is bought. Patch 101 is not the next level either, yet the
    // answer is max_level, so the ceiling is reported ahead of the level order.
    const Step steps[] = {
        {0, 1, "wrong_level", 0},  // owned already
        {0, 3, "wrong_level", 0},  // skips a level
        {0, 2, "success", 200},    // base price × the level bought
        {0, 3, "success", 300},   {4, 1, "success", 10},         {4, 2, "success", 20},
        {4, 101, "max_level", 0}, {99, 1, "unknown_ability", 0},
    };
    for (const auto& s : steps) {
        auto r = c.Purchase(a, s.ability, s.level);
        EXPECT_EQ(r.Status(), s.status) << s.ability << "@" << s.level << ": " << r.body;
        vault -= s.price;
        EXPECT_EQ(c.Vault(a.id), vault) << s.ability << "@" << s.level;
        if (std::string(s.status) == "success") {
            EXPECT_EQ(r.json["playerData"]["currencyAmount"], vault);
            EXPECT_EQ(LevelOf(r.json["playerData"], s.ability), s.level);
        } else {
            EXPECT_GE(r.code, 400);
        }
    }
    Json p = c.PlayerData(a.id);
    EXPECT_EQ(LevelOf(p, 0), 3);
    EXPECT_EQ(LevelOf(p, 4), 2);
    // Overclock was refused at the start, so it reads as level 0 and is absent from the list.
    EXPECT_EQ(LevelOf(p, 1), 0);
    EXPECT_EQ(p["purchasedAbilities"].size(), 2u) << "only bought abilities are listed";
}

TEST_P(ServerEconomy, AWonHideoutRaidMovesNoMoreThanTheVaultTheHideoutOrTheClaim) {
    const auto& c = Client();
    Player attacker = c.Register("Attacker");
    Player poor = c.Register("Poor");      // 100 in the vault
    Player rich = c.Register("Rich");      // funded: more than a 5×5 hideout yields
    Player bunker = c.Register("Bunker");  // a 6×6 hideout
    Player modest = c.Register("Modest");
    c.Fund(rich, 1300);
    c.Fund(bunker, 1300);
    // Bunker level 1 costs 200; what is left of the 1300 still far exceeds the 360 expected, so
    // the hideout's size stays the limit.
    ASSERT_EQ(c.Purchase(bunker, 2, 1).Status(), "success");
    c.Fund(modest, 1300);

    struct Raid {
        const Player* defender;
        int claim;
        int moved;
    };
    // The amount moved is the smallest of the defender's vault, the hideout's yield and the claim.
    // For Poor that is min(100, 250, 1000) = 100; for Bunker the yield of 6 × 6 × 10 = 360
    // decides. Each defender appears once, since a hideout just broken into gives nothing more.
    const Raid raids[] = {
        {&poor, 1000, 100},      // never more than the defender holds
        {&rich, 100000, 250},    // 5×5 hideout: 10 per cell
        {&bunker, 100000, 360},  // 6×6 hideout
        {&modest, 40, 40},       // never more than the attacker claimed
    };
    for (const auto& r : raids) {
        // Balances are read again for each raid because the one raider keeps its loot: 100 at
        // first, then 200, 450, 810 and 850.
        int attackerBefore = c.Vault(attacker.id), defenderBefore = c.Vault(r.defender->id);
        int attackerFame = Fame(c, attacker), defenderFame = Fame(c, *r.defender);
        auto reply = c.Raid(attacker, r.defender->id, true, r.claim);
        ASSERT_EQ(reply.Status(), "success") << reply.body;
        EXPECT_EQ(c.Vault(attacker.id), attackerBefore + r.moved) << r.defender->nickname;
        EXPECT_EQ(c.Vault(r.defender->id), defenderBefore - r.moved) << r.defender->nickname;
        EXPECT_EQ(reply.json["playerData"]["currencyAmount"], attackerBefore + r.moved);
        EXPECT_EQ(Fame(c, attacker), attackerFame + 10);
        // Poor has earned no fame, so its loss is cut off at zero, while the funded defenders have
        // some to lose.
        EXPECT_EQ(Fame(c, *r.defender),
                  std::max(0, defenderFame - static_cast<int>(hb::GameRules::kFameHideoutBroken)));
    }

    // A hideout broken into a moment ago has nothing more to give, and nobody's fame moves.
    int attackerVault = c.Vault(attacker.id), attackerFame = Fame(c, attacker), richVault = c.Vault(rich.id);
    // Rich still holds far more than the 500 claimed, so an unchanged vault is due to the recent
    // break-in and not to a lack of currency. The report is answered with success all the same.
    auto again = c.Raid(attacker, rich.id, true, 500);
    EXPECT_EQ(again.Status(), "success");
    EXPECT_EQ(c.Vault(attacker.id), attackerVault);
    EXPECT_EQ(c.Vault(rich.id), richVault);
    EXPECT_EQ(Fame(c, attacker), attackerFame);
}

TEST_P(ServerEconomy, ALostRaidMovesFameOnlyAndBadTargetsAreRefused) {
    const auto& c = Client();
    Player attacker = c.Register("Attacker");
    Player defender = c.Register("Defender");
    // The fame earned here makes the loss visible: the first lost raid leaves 6 - 5 = 1, and the
    // second would reach -4 but stops at 0.
    c.Fund(attacker, 700);  // +6 fame
    int attackerVault = c.Vault(attacker.id), defenderVault = c.Vault(defender.id);

    // The game enters a hideout the random enemy offered; only that raid is the defender's to hold.
    ASSERT_EQ(c.Get("/getRandomUser/" + std::to_string(attacker.id)).json["id"], defender.id);
    auto lost = c.Raid(attacker, defender.id, false, 500);
    ASSERT_EQ(lost.Status(), "success");
    EXPECT_EQ(c.Vault(attacker.id), attackerVault);
    EXPECT_EQ(c.Vault(defender.id), defenderVault);
    EXPECT_EQ(Fame(c, attacker), 1);
    EXPECT_EQ(Fame(c, defender), 5);
    auto lostAgain = c.Raid(attacker, defender.id, false, 0);
    EXPECT_EQ(Fame(c, attacker), 0) << "fame never goes below zero";

    auto self = c.Raid(attacker, attacker.id, true, 50);
    EXPECT_EQ(self.code, 400);
    EXPECT_EQ(self.Status(), "invalid_target");
    auto nobody = c.Raid(attacker, 424242, true, 50);
    EXPECT_EQ(nobody.code, 404);
    EXPECT_EQ(nobody.Status(), "not_found");
    EXPECT_EQ(c.Vault(attacker.id), attackerVault);
}

TEST_P(ServerEconomy, ACorporateRaidPaysByDifficultyWithinItsCap) {
    const auto& c = Client();
    Player p = c.Register("Corpo");
    // The claim of 100000 is far above the cap at each difficulty, so the cap alone sets the pay,
    // from 100 at difficulty 0 to 600 at difficulty 5.
    for (int difficulty = 0; difficulty <= 5; ++difficulty) {
        int vault = c.Vault(p.id), fame = Fame(c, p);
        auto r = c.Corporate(p, difficulty, 100000, 0);
        ASSERT_EQ(r.Status(), "success");
        EXPECT_EQ(c.Vault(p.id), vault + 100 * (difficulty + 1)) << "difficulty " << difficulty;
        EXPECT_EQ(Fame(c, p), fame + 1 + difficulty);
    }
    int vault = c.Vault(p.id);
    c.Corporate(p, 5, 37, 0);
    EXPECT_EQ(c.Vault(p.id), vault + 37) << "never more than claimed";

    // Two Siphon levels cost 120 + 240 = 360, so the vault is read again before the raid at
    // difficulty 0, which should then pay 100 + 100 = 200.
    ASSERT_EQ(c.Purchase(p, 3, 1).Status(), "success");  // Siphon: +50 a level
    ASSERT_EQ(c.Purchase(p, 3, 2).Status(), "success");
    vault = c.Vault(p.id);
    c.Corporate(p, 0, 100000, 0);
    EXPECT_EQ(c.Vault(p.id), vault + 100 + 2 * 50);

    // Evidence follows the game's count, at most 3 a raid, never backwards.
    c.Corporate(p, 1, 0, 2);
    EXPECT_EQ(Evidence(c, p), 2);
    // The reported 50 is 48 above the stored 2, but one raid adds at most 3, which gives 5. The
    // later report of 0 does not lower it.
    c.Corporate(p, 1, 0, 50);
    EXPECT_EQ(Evidence(c, p), 5);
    c.Corporate(p, 1, 0, 0);
    EXPECT_EQ(Evidence(c, p), 5);
}

TEST_P(ServerEconomy, TheRandomEnemyIsAnotherPlayerWithItsHideoutOpen) {
    const auto& c = Client();
    Player a = c.Register("Alpha");
    auto alone = c.Get("/getRandomUser/" + std::to_string(a.id));
    // Having nobody to offer is not an error: the reply is a 200 with an empty body, so there is
    // no JSON to read an id from.
    EXPECT_EQ(alone.code, 200);
    EXPECT_EQ(alone.body, "");
    Player b = c.Register("Bravo");
    Player d = c.Register("Delta");
    ASSERT_EQ(c.Purchase(d, 0, 1).Status(), "success");

    std::set<int> seen;
    // If both candidates are equally likely, 40 draws miss one of them about twice in 2^40 runs,
    // so the exact set can be demanded afterwards.
    for (int i = 0; i < 40; ++i) {
        auto r = c.Get("/getRandomUser/" + std::to_string(a.id));
        ASSERT_EQ(r.code, 200);
        int id = r.json["id"].get<int>();
        EXPECT_NE(id, a.id);
        seen.insert(id);
        if (id == d.id) {
            EXPECT_EQ(LevelOf(r.json, 0), 1) << "the enemy's abilities build its hideout";
        }
    }
    EXPECT_EQ(seen, (std::set<int>{b.id, d.id}));

    // Bravo was just broken into: while his shield is up, the others are offered first...
    ASSERT_EQ(c.Raid(a, b.id, true, 10).Status(), "success");
    for (int i = 0; i < 15; ++i) EXPECT_EQ(c.Get("/getRandomUser/" + std::to_string(a.id)).json["id"], d.id);
    // ... and when everybody is shielded, someone is still offered.
    ASSERT_EQ(c.Raid(a, d.id, true, 10).Status(), "success");
    for (int i = 0; i < 5; ++i) EXPECT_NE(c.Get("/getRandomUser/" + std::to_string(a.id)).json["id"], a.id);
}

TEST_P(ServerEconomy, TheTopTenRanksByFameWithTiesInRegistrationOrder) {
    const auto& c = Client();
    // Fame comes from corporate raids: 1 + difficulty each.
    const std::vector<std::vector<int>> raids = {{},     {5}, {5}, {0},    {5, 5}, {2},
                                                 {0, 0}, {3}, {5}, {1, 0}, {4},    {5, 5, 5}};
    std::vector<std::pair<int, int>> expected;  // (fame, id)
    for (size_t i = 0; i < raids.size(); ++i) {
        Player p = c.Register("Hacker_" + std::to_string(i));
        ASSERT_GT(p.id, 0);
        int fame = 0;
        for (int d : raids[i]) {
            // A claim of 0 still earns fame, so the ranking can be built without moving currency.
            c.Corporate(p, d, 0, 0);
            fame += 1 + d;
        }
        expected.push_back({fame, p.id});
    }
    // The twelve totals sort to 18, 12, 6, 6, 6, 5, 4, 3, 3, 2, 1, 0, so the players with 1 and 0
    // fall outside the ten. Ties at 6 and at 3 go to the smaller id, which is the earlier
    // registration.
    std::stable_sort(expected.begin(), expected.end(), [](auto& x, auto& y) {
        return x.first != y.first ? x.first > y.first : x.second < y.second;
    });
    for (int round = 0; round < 2; ++round) {  // the same order every time
        auto top = c.Get("/topten");
        ASSERT_EQ(top.Status(), "success");
        ASSERT_EQ(top.json["allUsers"].size(), 10u);
        for (size_t i = 0; i < 10; ++i) {
            EXPECT_EQ(top.json["allUsers"][i]["id"], expected[i].second) << "place " << i + 1;
            EXPECT_EQ(top.json["allUsers"][i]["fameAmount"], expected[i].first) << "place " << i + 1;
        }
    }
}

HB_SERVER_TEST_ON_BOTH_BACKENDS(ServerEconomy);

}  // namespace
}  // namespace hb::test
