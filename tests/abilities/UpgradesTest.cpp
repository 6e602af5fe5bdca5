// Buying story upgrades on the upgrade screen: what a purchase does and in which order,
// what is refused, the act restriction, the card looks, and the way back.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "UpgradesFixture.h"
#include "abilities/AbilitiesHelper.h"
#include "abilities/SelectedUpgradeController.h"
#include "abilities/UpgradeBot.h"
#include "abilities/UpgradeTreeLayout.h"
#include "abilities/UpgradesButton.h"
#include "engine/ui/Canvas.h"
#include "play/ConnectorController.h"

namespace hb {
namespace {

using Events = std::vector<std::string>;

// Drives the upgrade screen with taps and key presses, then checks what a purchase changed in
// memory, in the saved files, in the raised events and on the cards. The usual path is to set a
// balance, tap a card to select it and press the purchase button, so the selection has to come
// before the purchase. The fixture supplies the game, the authored upgrades and an event journal,
// which a test clears just before the step whose events it compares. The two tests at the end work
// without the screen: one lays out a hand-built graph of upgrades, the other sums the bonuses of
// owned ones.
class UpgradesTest : public test::UpgradesFixture {};

// Upgrade 3 costs 10 and opens 41, 42 and 200. A balance of 10 is therefore the smallest that may
// pass, and it must end at exactly 0; a rule that asked for more than the price would fail here.
TEST_F(UpgradesTest, ABuyAtExactlyThePriceRunsInOrderAndWritesEveryFile) {
    SetCurrency(10);
    const int powerBefore = Game().GetPlayerVirusPower();
    TapCard(3);
    ASSERT_TRUE(PurchasePressable());
    // Drops whatever the setup and the card tap raised, so that the comparison below sees the
    // purchase alone.
    journal->raised.clear();
    TapPurchase();

    // The currency first, then the purchase, then what it opens; the owned 200 is not reopened.
    EXPECT_EQ(journal->raised, (Events{"currencyCountChanged", "AbilityPurchased3", "SomeAbilityPurchased",
                                       "AbilityUnlocked41", "AbilityUnlocked42"}));
    EXPECT_EQ(Game().GetCurrentCurrencyVaule(), 0);
    // The spent balance has to be on disk as well as in memory, or a restart would hand the coins
    // back.
    EXPECT_EQ(test::ReadPlayerFile(folders).currencyCount, 0);
    // The power bonus of 1 counts at once, without a reload.
    EXPECT_EQ(Game().GetPlayerVirusPower(), powerBefore + 1);
    const AbilitiesListDTO saved = AbilitiesFile();
    struct Expected {
        int id;
        bool available, purchased;
    };
    // 3 goes from on sale to owned, and 41 and 42 come on sale. 200 stays owned and off sale, and
    // 7, which 3 does not open, keeps its state. Each row is checked twice, in the file and in the
    // live upgrade, because the two are separate copies that must agree.
    for (const Expected e : {Expected{3, false, true}, Expected{41, true, false}, Expected{42, true, false},
                             Expected{200, false, true}, Expected{7, false, false}}) {
        const AbilityDTO* entry = Entry(saved, e.id);
        ASSERT_NE(entry, nullptr) << e.id;
        EXPECT_EQ(entry->isAvailableForPurchase, e.available) << e.id;
        EXPECT_EQ(entry->isPurchased, e.purchased) << e.id;
        EXPECT_EQ(Ability(e.id).isAvailableForPurchase, e.available) << e.id;
        EXPECT_EQ(Ability(e.id).isPurchased, e.purchased) << e.id;
    }
    const Json report = test::LastReport(folders, "upgradeBought");
    ASSERT_FALSE(report.is_null());
    // The id travels as the string "3", not as a number, and it is the only parameter.
    EXPECT_EQ(report["parameters"], Json::parse(R"({"upgradeBought":"3"})"));
    // The bought card and the two it opened have redrawn; the button no longer offers it.
    EXPECT_EQ(Card(3).GetObject().GetComponent<Image>()->color, UpgradeAbilityController::kPurchasedColor);
    EXPECT_FLOAT_EQ(Card(41).costObject->color.a, 1.0f);
    EXPECT_FLOAT_EQ(Card(42).costObject->color.a, 1.0f);
    EXPECT_FALSE(PurchasePressable());
    // Only a fragment is matched, so the rest of the sentence may be reworded freely.
    EXPECT_NE(Status().find("Payload"), std::string::npos) << Status();
}

// The key obeys the same rules as a tap: the first press spends the 10 coins on 3, the second is
// answered with the refusal for an owned upgrade.
TEST_F(UpgradesTest, EnterPressesThePurchaseButton) {
    SetCurrency(10);
    TapCard(3);
    world.GetInput().SetKeyDown(Key::Return);
    Frame();
    // The key is let go so that the next key down is a press of its own.
    world.GetInput().SetKeyUp(Key::Return);
    EXPECT_TRUE(Ability(3).isPurchased);
    world.GetInput().SetKeyDown(Key::Return);  // bought: the press is refused and says so
    Frame();
    EXPECT_EQ(Status(), PurchaseUpgradeButton::RefusalText(UpgradeRefusal::AlreadyPurchased, &Ability(3)));
}

// One purchase that must fail: the state to build and the reason the player must be given.
struct RefusedCase {
    const char* name;
    int select;  ///< -1: nothing selected
    int coins;
    // Runs before the card is tapped and may be null. It puts the upgrade into a state that the
    // default content does not have.
    void (*prepare)(AbilitySO& selected);
    UpgradeRefusal said;
};

class RefusedPurchase : public test::UpgradesFixture, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPurchase, ChangesNothingAndSaysWhy) {
    const RefusedCase& c = GetParam();
    SetCurrency(c.coins);
    if (c.select >= 0) {
        if (c.prepare) c.prepare(Ability(c.select));
        TapCard(c.select);
    }
    // The whole text is kept, so a change to any entry would show, even one the test does not
    // name.
    const std::string fileBefore = AbilitiesFileText();
    journal->raised.clear();
    TapPurchase();
    // The rules refuse it even when asked directly (the button's state aside).
    UpgradesManager::instance->TryToPurchaseAnUpgrade();

    EXPECT_EQ(journal->raised, Events{});
    EXPECT_EQ(Game().GetCurrentCurrencyVaule(), c.coins);
    EXPECT_EQ(AbilitiesFileText(), fileBefore);
    // The expected text is built from the same upgrade that was tapped; with nothing selected
    // there is none, and null is passed instead.
    EXPECT_EQ(Status(),
              PurchaseUpgradeButton::RefusalText(c.said, c.select >= 0 ? &Ability(c.select) : nullptr));
    // Without this line, a reason with no text at all would still satisfy the comparison above.
    EXPECT_FALSE(Status().empty());
    EXPECT_TRUE(test::LastReport(folders, "upgradeBought").is_null());
}

// OneCoinShort has 9 coins against a price of 10, the largest balance that must still fail. The
// other rows have 100, so money cannot be what stops them. The names become part of the test
// names, which is why they hold letters only.
INSTANTIATE_TEST_SUITE_P(
    Upgrades, RefusedPurchase,
    ::testing::Values(RefusedCase{"NothingSelected", -1, 100, nullptr, UpgradeRefusal::NothingSelected},
                      RefusedCase{"NotOnSale", 7, 100, nullptr, UpgradeRefusal::Locked},
                      RefusedCase{"OneCoinShort", 3, 9, nullptr, UpgradeRefusal::NotEnoughCurrency},
                      // An old save may hold an owned upgrade as on sale too.
                      RefusedCase{"OwnedButMarkedOnSale", 0, 100,
                                  [](AbilitySO& a) { a.isAvailableForPurchase = true; },
                                  UpgradeRefusal::AlreadyPurchased}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// 200 is among the upgrades that 3 opens, yet it is owned from the start. Buying 3 must not put it
// back on sale, or the player could pay for it a second time.
TEST_F(UpgradesTest, AnOwnedUpgradeThatIsListedAgainIsNeverOfferedAgain) {
    SetCurrency(100);
    TapCard(3);
    TapPurchase();
    ASSERT_TRUE(Ability(3).isPurchased);

    EXPECT_TRUE(Ability(200).isPurchased);
    EXPECT_FALSE(Ability(200).isAvailableForPurchase);
    const AbilitiesListDTO file = AbilitiesFile();
    ASSERT_NE(Entry(file, 200), nullptr);
    EXPECT_FALSE(Entry(file, 200)->isAvailableForPurchase);
    TapCard(200);
    EXPECT_FALSE(PurchasePressable());
    journal->raised.clear();
    UpgradesManager::instance->TryToPurchaseAnUpgrade();
    // 100 less the 10 paid for 3: the attempt on 200 took nothing.
    EXPECT_EQ(Game().GetCurrentCurrencyVaule(), 90);
    EXPECT_EQ(journal->raised, Events{});

    // Opening it again from elsewhere changes nothing either.
    UpgradesManager::instance->UnlockAbility({&Ability(200)});
    EXPECT_FALSE(Ability(200).isAvailableForPurchase);
    EXPECT_EQ(journal->raised, Events{});
}

TEST_F(UpgradesTest, AnUpgradeTheSaveDoesNotKnowIsStillSavedWhenBought) {
    // A save from before 41 was authored: the file has no entry for it.
    auto& saved = Game().GetAllAbilities().allAbilities;
    // Only the saved list loses its entry. The authored upgrade 41 and its card remain, so it can
    // still be opened and bought.
    saved.erase(std::remove_if(saved.begin(), saved.end(), [](const AbilityDTO& e) { return e.id == 41; }),
                saved.end());
    // The shortened list is written out too, so that the file itself has no entry for 41 before
    // the purchase.
    ASSERT_TRUE(PersistanceHelper::SaveAbilitiesToFile(Game().GetAllAbilities()));
    // Exactly 10 for upgrade 3, which must be bought first because it opens 41, and 5 for 41. This
    // is why the saved balance ends at 0.
    SetCurrency(15);
    TapCard(3);
    TapPurchase();
    TapCard(41);
    TapPurchase();
    ASSERT_TRUE(Ability(41).isPurchased);
    const AbilitiesListDTO file = AbilitiesFile();
    const AbilityDTO* entry = Entry(file, 41);
    ASSERT_NE(entry, nullptr) << "the purchase, paid for, must survive the next start";
    EXPECT_TRUE(entry->isPurchased);
    EXPECT_FALSE(entry->isAvailableForPurchase);
    EXPECT_EQ(test::ReadPlayerFile(folders).currencyCount, 0);
}

// Buying 3 puts 42 on sale and leaves 90 coins, so the act restriction is the one thing that holds
// 42 back. Selecting it must work all the same, so that the player can read about it.
TEST_F(UpgradesTest, ALaterActUpgradeCanBeReadButNotBought) {
    SetCurrency(100);
    TapCard(3);
    TapPurchase();
    // The language is changed before the card is tapped, so the texts filled in for the new
    // selection are the Russian ones.
    Game().SetPlayerLanguage("RU");
    TapCard(42);
    EXPECT_EQ(UpgradesManager::instance->GetSelectedUpgrade(), &Ability(42));
    EXPECT_EQ(TextOf("AbilityTitle"), "Позднее");
    EXPECT_EQ(TextOf("AbilityDescription"), "Во втором акте.");
    EXPECT_TRUE(Card(42).actBadge->GetObject().IsActiveSelf());
    EXPECT_FALSE(PurchasePressable());
    TapPurchase();
    EXPECT_FALSE(Ability(42).isPurchased);
    EXPECT_EQ(Status(), PurchaseUpgradeButton::RefusalText(UpgradeRefusal::ActRestricted, &Ability(42)));

    ReachAct(2);
    // The card is tapped again before the button is read, so this test does not show whether the
    // button follows a new act by itself.
    TapCard(42);
    EXPECT_TRUE(PurchasePressable());
    TapPurchase();
    EXPECT_TRUE(Ability(42).isPurchased);
}

// In Survival the rule passes even an upgrade that is not on sale and is restricted to act 3. In
// the story modes it must be on sale, not owned, and its restriction must not exceed the act
// reached: 2 fails in act 1 and passes in act 2. A restriction of 0 holds nothing back.
TEST_F(UpgradesTest, ThePurchaseButtonFollowsTheRuleOfTheSelection) {
    struct Case {
        bool onSale, owned;
        int restriction, act;
        GameMode mode;
        bool pressable;
    };
    // A single upgrade outside the authored content serves all rows; each row overwrites the three
    // fields it varies, so nothing carries over.
    AbilitySO a;
    for (const Case c :
         // In the order a story reaches its acts: an act once reached stays reached.
         {Case{false, false, 3, 1, GameMode::Survival, true}, Case{true, false, 0, 1, GameMode::Story, true},
          Case{true, false, 2, 1, GameMode::Story, false}, Case{true, false, 2, 2, GameMode::StoryEasy, true},
          Case{false, false, 0, 3, GameMode::Story, false},
          Case{false, true, 0, 3, GameMode::Story, false}}) {
        a.isAvailableForPurchase = c.onSale;
        a.isPurchased = c.owned;
        a.actRestriction = c.restriction;
        ReachAct(c.act);
        Game().SetGameModeForRun(c.mode);
        EXPECT_EQ(SelectedUpgradeController::CanPurchase(&a), c.pressable)
            << "on sale " << c.onSale << ", owned " << c.owned << ", act " << c.restriction << "/" << c.act
            << ", mode " << static_cast<int>(c.mode);
    }
}

TEST_F(UpgradesTest, AHealthUpgradeRaisesTheMaximumAndHealsToIt) {
    SetCurrency(15);
    TapCard(3);
    TapPurchase();
    // Read after 3 is bought, so that the difference found later belongs to 41 alone.
    const int before = Game().GetMaxVirusHealth();
    // Starting from 1 separates a full heal from merely adding the bonus: 1 + 2 = 3 falls short of
    // the new maximum whenever the old one was above 1.
    test::WoundVirusTo(Game(), 1);
    TapCard(41);
    TapPurchase();
    EXPECT_EQ(Game().GetMaxVirusHealth(), before + 2);
    EXPECT_EQ(Game().GetCurrentVirusHealth(), Game().GetMaxVirusHealth());
    // The screen has no health bar: the figure is the maximum alone.
    EXPECT_EQ(Named("HealthPanel").FindChild("Value")->GetComponent<Text>()->text,
              std::to_string(before + 2));
}

TEST_F(UpgradesTest, EachCardShowsItsState) {
    struct Look {
        int id;
        float pictureAlpha;
        // The green is expected of the picture and of the card's own image together, never of just
        // one of them.
        bool green, coinShown, lockShown;
        float costAlpha;
        // An owned card shows no price at all, while a price of 0 on a locked card is still
        // written as "0".
        std::string cost;
    };
    // The rows are a locked upgrade, one on sale and an owned one. Only the one on sale has its
    // cost at full strength; the others are dimmed to 50/255, about 0.2.
    for (const Look& l : {Look{7, 0.3f, false, true, true, 50.0f / 255.0f, "0"},
                          Look{3, 1.0f, false, true, false, 1.0f, "10"},
                          Look{0, 1.0f, true, false, false, 50.0f / 255.0f, ""}}) {
        UpgradeAbilityController& card = Card(l.id);
        SCOPED_TRACE("card " + std::to_string(l.id));
        EXPECT_FLOAT_EQ(card.imageObject->color.a, l.pictureAlpha);
        EXPECT_EQ(card.imageObject->color == UpgradeAbilityController::kPurchasedColor, l.green);
        EXPECT_EQ(card.GetObject().GetComponent<Image>()->color == UpgradeAbilityController::kPurchasedColor,
                  l.green);
        EXPECT_EQ(card.bitcoinImageObject->GetObject().IsActiveSelf(), l.coinShown);
        EXPECT_EQ(card.lockOverlay->IsActiveSelf(), l.lockShown);
        EXPECT_FLOAT_EQ(card.costObject->color.a, l.costAlpha);
        EXPECT_EQ(card.costObject->text, l.cost);
    }
    // The card on sale lights its links to the cards it opens; nothing else is lit.
    ASSERT_EQ(Card(3).connectors.size(), 3u);
    // The three links lead to 41, 42 and 200, so the link to an upgrade that is already owned is
    // lit as well.
    for (const Ref<ConnectorController>& link : Card(3).connectors) EXPECT_TRUE(link->isEnabled);
    // The flag alone does not prove that anything is visible, so one link's lit object is checked
    // too.
    EXPECT_TRUE(Named("Connector3_41").FindChild("Lit")->IsActiveSelf());
}

TEST_F(UpgradesTest, TheSelectionIsForgottenWhenTheScreenIsLeft) {
    TapCard(3);
    ASSERT_EQ(UpgradesManager::instance->GetSelectedUpgrade(), &Ability(3));
    // Proves that the marker does show for a selected card; otherwise its absence after the return
    // would mean nothing.
    ASSERT_TRUE(Named("Selection3").IsActiveSelf());
    ASSERT_TRUE(world.Scenes().LoadScene(scenes::kStoryModeMap));
    Frame();
    OpenUpgrades();
    EXPECT_EQ(UpgradesManager::instance->GetSelectedUpgrade(), nullptr);
    EXPECT_FALSE(Named("Selection3").IsActiveSelf());
    EXPECT_FALSE(PurchasePressable());
}

// The screen is opened from the main menu and not from the story map, so a way back that always
// led to the map would fail. Each round loads the menu anew and builds its own button there.
TEST_F(UpgradesTest, BackAndEscapeReturnWhereTheScreenWasOpenedFrom) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape" : "back button");
        ASSERT_TRUE(world.Scenes().LoadScene(scenes::kMainMenu));
        Frame();
        // The story map's button, over whatever the menu shows.
        Object& canvas = world.CreateObject("MapCanvas");
        canvas.AddComponent<Canvas>().sortingOrder = 1000;
        Object& open = world.CreateObject("UpgradesButton", &canvas);
        open.AddComponent<UiRect>().size = {200.0f, 100.0f};
        open.AddComponent<Image>();
        open.AddComponent<Button>();
        open.AddComponent<UpgradesButton>();
        Frame();
        Tap(open);
        Frame();  // the load asked during the tap happens at the frame's end
        ASSERT_EQ(world.Scenes().ActiveSceneName(), scenes::kUpgrades);
        if (escape) {
            world.GetInput().SetKeyDown(Key::Escape);
            Frame();
            world.GetInput().SetKeyUp(Key::Escape);
        } else {
            Tap(Named("UpgradesBackButton"));
        }
        Frame();
        EXPECT_EQ(world.Scenes().ActiveSceneName(), scenes::kMainMenu);
    }
    // The return scene is set through a static call and belongs to no world, so it is put back to
    // the story map for the tests that follow.
    UpgradesButton::SetReturnScene(std::string(scenes::kStoryModeMap));
}

// The prices are 10 for 3 and 5 each for 41 and 42. With 20 coins in act 1 the bot buys 3 and 41
// and keeps 5, since 42 waits for act 2. With 9 it can buy nothing. With 100 in act 2 it spends 20
// and keeps 80. It must look again after each purchase, because 41 and 42 come on sale only
// through 3.
TEST_F(UpgradesTest, TheShoppingBotBuysWhatTheRulesAllowCheapestOrPreferredFirst) {
    struct Case {
        std::vector<int> prefer;
        int coins, act;
        // Compared as a sequence, so the order of buying counts. Preferring 42 moves it ahead of
        // 41, but 3 still comes first because it opens both.
        std::vector<int> bought;
        int left;
    };
    for (const Case& c : {Case{{}, 20, 1, {3, 41}, 5}, Case{{}, 9, 1, {}, 9},
                          Case{{}, 100, 2, {3, 41, 42}, 80}, Case{{42}, 100, 2, {3, 42, 41}, 80}}) {
        SCOPED_TRACE("coins " + std::to_string(c.coins));
        // Undoes the purchases of the row before, leaving 3 as the only one of the three on sale.
        for (int id : {3, 41, 42}) {
            Ability(id).isPurchased = false;
            Ability(id).isAvailableForPurchase = id == 3;
        }
        SetCurrency(c.coins);
        ReachAct(c.act);
        UpgradeBotOptions options;
        options.prefer = c.prefer;
        EXPECT_EQ(UpgradeBot(world).BuyAffordable(options), c.bought);
        EXPECT_EQ(Game().GetCurrentCurrencyVaule(), c.left);
    }
}

// The column grows by one with each unlock. The first upgrade opened stays on the row of its
// opener and the next one takes a new row, so 2 lands at (1, 0) and 3 at (1, 1), and 4 continues
// the row of 3 at (2, 1).
TEST(UpgradeTreeLayoutTest, EveryUpgradeGetsItsOwnCellOneColumnRightOfWhatOpensIt) {
    // 1 opens 2 and 3, 3 and 4 open each other (a cycle), 5 stands alone, 6 and 7 form a
    // cycle nobody else opens.
    std::vector<std::unique_ptr<AbilitySO>> store;
    // The store owns the upgrades through pointers, so the raw pointers handed out stay valid when
    // the vector grows.
    auto make = [&](int id) {
        store.push_back(std::make_unique<AbilitySO>());
        store.back()->id = id;
        return store.back().get();
    };
    AbilitySO *a1 = make(1), *a2 = make(2), *a3 = make(3), *a4 = make(4), *a5 = make(5), *a6 = make(6),
              *a7 = make(7);
    // The null stands for an empty link and must get no slot; the slot count below has to equal
    // the seven listed upgrades.
    a1->abilitiesToUnlock = {a2, a3, nullptr};
    a3->abilitiesToUnlock = {a4};
    a4->abilitiesToUnlock = {a3};
    a6->abilitiesToUnlock = {a7};
    a7->abilitiesToUnlock = {a6};
    // 5 is listed first but is placed below the tree of 1, so the list order alone does not decide
    // the rows.
    const std::vector<AbilitySO*> list = {a5, a1, a2, a3, a4, a6, a7};
    const UpgradeTreeLayout layout = UpgradeTreeLayout::From(list);

    ASSERT_EQ(layout.slots.size(), list.size());
    std::set<std::pair<int, int>> cells;
    for (const UpgradeTreeSlot& s : layout.slots) {
        EXPECT_TRUE(cells.insert({s.column, s.row}).second)
            << "upgrade " << s.ability->id << " shares a cell";
        EXPECT_LT(s.column, layout.columns);
        EXPECT_LT(s.row, layout.rows);
    }
    auto at = [&](const AbilitySO* a) { return std::pair{layout.Find(a)->column, layout.Find(a)->row}; };
    EXPECT_EQ(at(a1), (std::pair{0, 0})) << "the tree starts at the top";
    EXPECT_EQ(at(a2), (std::pair{1, 0})) << "the first unlock continues the row";
    EXPECT_EQ(at(a3), (std::pair{1, 1}));
    EXPECT_EQ(at(a4), (std::pair{2, 1}));
    // Row 1 already holds 3 and 4, but its column 0 is free, so 5 can share the row without
    // sharing a cell.
    EXPECT_EQ(at(a5), (std::pair{0, 1})) << "a lone root below the tree";
    EXPECT_EQ(at(a6), (std::pair{0, 2})) << "a cycle nobody opens starts a root of its own";
    EXPECT_EQ(at(a7), (std::pair{1, 2}));
    EXPECT_EQ(layout.Find(nullptr), nullptr);
}

TEST(AbilitiesHelperTest, SumsTheBonusesOfTheOwnedUpgradesInListOrder) {
    // Declared first and therefore destroyed last, after the content and the world.
    test::TempFolders folders;
    test::StoryContent content;
    content.WriteDefaults();
    World world;
    // The helper is called without arguments, so a game manager has to be created before it is
    // asked anything.
    GameManager* gm = world.Instantiate(content.GameManagerTemplate()).GetComponent<GameManager>();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(AbilitiesHelper::FindAllPurchasedAbilitiesSO(),
              (std::vector<AbilitySO*>{&content.Ability(0), &content.Ability(200)}));
    // Two upgrades are owned at this point, yet neither adds health, so owning something is not
    // enough to raise the sum.
    EXPECT_EQ(AbilitiesHelper::GatherVirusHealthBonus(), 0);
    content.Ability(7).isPurchased = true;  // health +2, complexity +1, storage 100
    content.Ability(3).isPurchased = true;  // power +1
    EXPECT_EQ(AbilitiesHelper::FindAllPurchasedAbilitiesSO().size(), 4u);
    EXPECT_EQ(AbilitiesHelper::GatherVirusHealthBonus(), 2);
    EXPECT_EQ(AbilitiesHelper::GatherVirusPowerBonus(), 1);
    EXPECT_EQ(AbilitiesHelper::GatherVirusComplexityBonus(), 1);
    EXPECT_EQ(AbilitiesHelper::GatherCurrencyStorageBonus(), 100);
}

}  // namespace
}  // namespace hb
