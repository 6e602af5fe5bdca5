// The survival state's rules (difficulty, the enemy hideout, the top ten lines, the
// player's counters from a server record) and the screens over it: the loader panel's
// error then success, the purchase that goes out exactly when the vault holds the price.

#include <gtest/gtest.h>

#include "abilities/UpgradesManager.h"
#include "engine/ui/Text.h"
#include "survival/LocalGameServer.h"
#include "survival/ServerLoaderController.h"
#include "survival/SurvivalAbilitiesHelper.h"
#include "survival/Top10Controller.h"
#include "tests/survival/SurvivalServerFixture.h"

namespace hb {
namespace {

// Checks the survival rules and the screens over them against a test server whose answers each
// test scripts. A test that needs its own answers sets `handler` before StartManagers, because the
// startup requests go out from there, and then pumps until the expected number of requests is
// reached. The managers are reached through their static instances, so a level, an ability or a
// vault amount changed by one call is what the next call reads. The rule tests call the managers
// directly, while the purchase and loader tests also follow events and the server's request list.
struct DifficultyCase {
    int security, spiders, vampires, expected;
};

// The cases sit on the edges between grades. Security 4 gives 1 and security 5 gives 2; with 10
// security nodes, 3 vampires give 3 and a fourth gives 4. A change to a weight or a threshold is
// likely to move one of them.
TEST_F(SurvivalServerTest, DifficultyFollowsTheWeightedGuardCount) {
    SurvivalGameManager& game = StartManagers();
    EXPECT_EQ(game.CalculateLevelDifficulty(), 0);  // no level
    for (const DifficultyCase& c : std::vector<DifficultyCase>{{0, 2, 0, 1},
                                                               {5, 0, 0, 2},
                                                               {10, 0, 3, 3},
                                                               {10, 0, 4, 4},
                                                               {21, 0, 0, 5},
                                                               {0, 0, 0, 0},
                                                               {4, 0, 0, 1}}) {
        SurvivalLevelSO level;
        level.securityNodesCount = c.security;
        level.spiderNodesCount = c.spiders;
        level.vampireNodesCount = c.vampires;
        // The manager gets a bare pointer to a level that lives for one pass of the loop, so it
        // must be set again in each pass.
        game.currentLevel = &level;
        EXPECT_EQ(game.CalculateLevelDifficulty(), c.expected)
            << c.security << " " << c.spiders << " " << c.vampires;
    }
    // The last level has gone out of scope, so the pointer is cleared before anything else can
    // read it.
    game.currentLevel = nullptr;
}

// The ability is listed at level 5, yet a bonus of 2 gives 2 security nodes and not 10: the level
// does not multiply the bonus. Because each call starts from the blueprint, the passes give 2, 6
// and 8, not the running sums 2, 8 and 16.
TEST_F(SurvivalServerTest, EnemyHideoutCountsEachListedAbilityOnceAtItsBonuses) {
    SurvivalGameManager& game = StartManagers();
    SurvivalAbilitySO& defence = AddAbility(20, 100);
    // A copy, not a reference: GenerateEnemyHideoutParams rewrites `hideout` in place, and the
    // later checks need the original figures.
    const SurvivalLevelSO before = hideout;
    for (const auto& [bounus, vulnerabilities] : std::vector<std::pair<int, int>>{{2, 0}, {6, 4}, {8, 4}}) {
        defence.maxDefenceNodesCountBounus = bounus;
        SurvivalAbilitiesHelper::GenerateEnemyHideoutParams({{20, 100, 5}});
        EXPECT_EQ(hideout.vulnerabilityNodesCount, vulnerabilities) << bounus;
        EXPECT_EQ(hideout.securityNodesCount, bounus);
    }
    // Listed twice counts twice; an empty list is the content's blueprint again (as the
    // game server builds that hideout for a raid ticket), not the last enemy's.
    SurvivalAbilitiesHelper::GenerateEnemyHideoutParams({{20, 100, 1}, {20, 100, 1}});
    // The loop left the bonus at 8, so two entries of the same ability give 8 + 8 = 16.
    EXPECT_EQ(hideout.securityNodesCount, 16);
    SurvivalAbilitiesHelper::GenerateEnemyHideoutParams({});
    EXPECT_EQ(hideout.securityNodesCount, before.securityNodesCount);
    EXPECT_EQ(hideout.gridWidth, before.gridWidth);
    // A blueprint that is not a hideout is never rewritten.
    hideout.isHideoutLevel = false;
    LogCapture log;
    // The call before the flag changed had already restored the blueprint, so an unwanted rewrite
    // here would put the bonus of 8 in its place.
    SurvivalAbilitiesHelper::GenerateEnemyHideoutParams({{20, 100, 1}});
    EXPECT_TRUE(log.ContainsFragment("LEVEL FOR HIDEOUT ISN'T READY"));
    EXPECT_EQ(hideout.securityNodesCount, before.securityNodesCount);
    (void)game;
}

TEST_F(SurvivalServerTest, AServerRecordReplacesTheCountersAndOnlyTheListedLevels) {
    SurvivalGameManager& game = StartManagers();
    // Set after the managers have started, so the health checked below must come from a later
    // computation than the one at startup.
    Ability(0).healthBonus = 2;
    Ability(0).level = 3;
    ServerSurvivalPlayerInfoDTO record;
    record.currencyAmount = 400;
    record.fameAmount = 9;
    record.evidenceAmount = 4;
    game.UpdatePlayerInfoWithServerJSON(record);  // no abilities listed: levels stay
    EXPECT_EQ(Vault(), 400);
    EXPECT_EQ(SurvivalHideoutManager::instance->GetEvidenceCount(), 4);
    EXPECT_EQ(Ability(0).level, 3);
    // Base health 4 plus bonus 2 at level 3 gives 10.
    EXPECT_EQ(SurvivalVirusManager::instance->GetMaxVirusHealth(), 4 + 6);
    record.purchasedAbilities = {{7, 100, 2}, {99, 10, 1}};
    game.UpdatePlayerInfoWithServerJSON(record);
    EXPECT_EQ(Ability(7).level, 2);
    // Ability 0 is absent from the list that has just raised ability 7, so it keeps level 3 and is
    // not reset.
    EXPECT_EQ(Ability(0).level, 3);
    ServerSurvivalPlayerInfoDTO low, high;
    low.fameAmount = 1;
    high.fameAmount = 5;
    // The result is positive when the first player has less fame, so a sort by this comparison
    // puts the highest fame first. Equal fame gives 0.
    EXPECT_GT(SurvivalGameManager::ComparePlayers(low, high), 0);
    EXPECT_LT(SurvivalGameManager::ComparePlayers(high, low), 0);
    EXPECT_EQ(SurvivalGameManager::ComparePlayers(low, low), 0);
    // The separator is a line feed followed by a carriage return, in that order, and stands only
    // between lines, so one line or none gets no trailing break.
    EXPECT_EQ(Top10Controller::JoinLines({"1. A: 3", "2. B: 1"}), "1. A: 3\n\r2. B: 1");
    EXPECT_EQ(Top10Controller::JoinLines({}), "");
}

// The startup answer puts 199 in the vault and ability 7 at level 1, one coin short of the next
// level. The purchase answer carries level 2, which the last check expects to find in the ability.
TEST_F(SurvivalServerTest, APurchaseGoesOutExactlyWhenTheVaultHoldsTheServersPrice) {
    SavePlayer(5, "t0k");
    handler = [](const Request& r) {
        if (r.path == "/purchaseAbility")
            return Answer::Json(
                Envelope(PlayerJson(5, "Z", 0, 0, 0, R"([{"id":7,"currencyCost":100,"level":2}])")));
        return Answer::Json(
            Envelope(PlayerJson(5, "Z", 199, 0, 0, R"([{"id":7,"currencyCost":100,"level":1}])")));
    };
    StartManagers();
    ASSERT_TRUE(PumpRequests(3));
    auto& upgrades = world->CreateObject("UpgradesManager").AddComponent<UpgradesManager>();
    // TryToPurchaseASurvivalUpgrade takes no argument and works on this selection, so it has to
    // come first.
    upgrades.SetSelectedSurvivalUpgrade(&Ability(7));
    EXPECT_EQ(UpgradesManager::SurvivalUpgradePrice(Ability(7)), 200);  // level 2 costs 100 x 2
    // Drops the successes of the startup requests, so the counts below belong to the two purchase
    // attempts alone.
    journal->raised.clear();
    upgrades.TryToPurchaseASurvivalUpgrade();  // 199 < 200: nothing sent, the button released
    EXPECT_EQ(journal->Count(events::kServerRequestSuccess), 1);
    // Still the three startup requests: the success event counted above was raised locally,
    // without asking the server.
    EXPECT_EQ(server.Requests().size(), 3u);
    // Exactly the price, which shows that the comparison accepts equality.
    SurvivalHideoutManager::instance->SetCurrencyInVaultFromServer(200);
    upgrades.TryToPurchaseASurvivalUpgrade();
    ASSERT_TRUE(PumpUntil([&] { return journal->Count(events::kServerRequestSuccess) == 2; }));
    // The body names the level being bought, not the one owned, and carries no price.
    EXPECT_EQ(server.Requests().back().body, "userId=5&abilityId=7&abilityLevel=2");
    EXPECT_EQ(Ability(7).level, 2);
}

TEST_F(SurvivalServerTest, TheLoaderPanelKeepsTheErrorLookThroughOtherSuccessesUntilRetrySucceeds) {
    SavePlayer(5, "t0k");
    bool failing = true;
    // `failing` is captured by reference, so the test can turn the same server from refusing to
    // answering halfway through.
    handler = [&](const Request&) {
        return failing ? Answer::Json(R"({"status":"unauthorized"})", 401)
                       : Answer::Json(Envelope(PlayerJson(5, "Z", 1, 0, 0)));
    };
    Object& panel = world->CreateObject("Panel");
    Object& text = world->CreateObject("PanelText", &panel);
    auto& loader = world->CreateObject("Loader").AddComponent<ServerLoaderController>();
    loader.objectToDisable = &panel;
    loader.panelText = &text.AddComponent<Text>();
    // Hidden before the managers start, so a visible panel afterwards must have been opened by the
    // failed requests.
    panel.SetActive(false);
    SurvivalGameManager& game = StartManagers();
    ASSERT_TRUE(PumpRequests(3));
    EXPECT_TRUE(panel.IsActiveSelf());
    EXPECT_NE(loader.panelText->text.find("key"), std::string::npos) << loader.panelText->text;
    EXPECT_FLOAT_EQ(loader.panelText->color.r, 178.0f / 255.0f);
    failing = false;
    game.Requests().GetTopTenUsers();  // another request's success: the failure stays in view
    ASSERT_TRUE(PumpRequests(4));
    EXPECT_TRUE(panel.IsActiveSelf());
    EXPECT_TRUE(loader.IsShowingError());
    // Retry sends three requests again, which takes the total from 4 to 7, and only their success
    // closes the panel.
    loader.Retry();
    ASSERT_TRUE(PumpRequests(7));
    EXPECT_FALSE(panel.IsActiveSelf());
}

}  // namespace
}  // namespace hb

namespace hb {
namespace {

// Needs no fixture or world, only a server program already built at the expected place; without
// one the test fails.
TEST(LocalGameServer, TheServerProgramIsFoundInTheBuildTree) {
    // Beside build/<x>/tests/<program>: build/<x>/server/hexbreach-server.
    auto program = LocalGameServer::FindServerProgram();
    // Stops the test here when nothing was found, since the next line dereferences the result.
    ASSERT_TRUE(program);
    EXPECT_EQ(program->filename(), "hexbreach-server");
}

}  // namespace
}  // namespace hb
