// The shipped game, scene by scene, through pointer input only: two upgrades bought on
// the upgrade screen (checked in the save files), and a level played with all four
// active abilities tapped on their buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "abilities/UpgradeAbilityController.h"
#include "abilities/UpgradesManager.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "core/StoryTestFixture.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/base/Files.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "persistence/AbilitySO.h"
#include "persistence/ContentDatabase.h"
#include "persistence/LevelSO.h"
#include "persistence/PersistanceHelper.h"
#include "play/AlertProximityController.h"
#include "play/ConnectionController.h"
#include "play/LevelBot.h"
#include "scenes/ManagerTemplates.h"
#include "scenes/SceneCatalog.h"
#include "scenes/UpgradesScene.h"
#include "support/GameStateSetup.h"
#include "support/ShippedContent.h"

namespace hb {
namespace {

// Drives the registered game scenes in one World and checks what comes out of them. A test loads a
// scene, turns an object's place into a screen point, queues a pointer press and release there and
// runs a frame, then reads managers, components, save files and analytics. SetUp installs the
// content before it registers the scenes, and TearDown uninstalls it while the world still exists.
// The later tests do without this fixture: one lets a bot shop on a prepared save file, the other
// measures upgrade texts against the room the screen gives them.
class AbilityScenesTest : public ::testing::Test {
protected:
    // Declared before the world and so destroyed after it: the data folder outlasts the objects of
    // the scenes.
    test::TempFolders folders;
    World world;
    ContentDatabase* content = nullptr;

    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so the tests can use `content`
        // without checking it again.
        content = test::InstallShippedContent();
        ASSERT_NE(content, nullptr) << "content did not load";
        SceneCatalog::RegisterAll(world, ManagerTemplates::Game());
    }
    void TearDown() override { ContentDatabase::Install(nullptr); }

    void Frame() { world.Frame(1.0f / 60.0f); }
    void Load(std::string_view scene) {
        ASSERT_TRUE(world.Scenes().LoadScene(scene));
        Frame();
        Frame();
    }
    void TapAt(Vec2 at) {
        world.GetInput().PushPointerDown(0, at);
        world.GetInput().PushPointerUp(0, at);
        Frame();
    }
    // A missing object is a fatal failure, but it leaves just this helper; the calling test runs
    // on.
    void TapUi(std::string_view name) {
        Object* o = world.Find(name);
        ASSERT_NE(o, nullptr) << name;
        TapAt(o->GetComponent<UiRect>()->ScreenBox().center);
    }
    // Nodes stand in the world rather than on the UI, so the main camera has to turn their
    // position into the screen point that TapAt expects.
    void TapNode(const ConnectionController& node) {
        TapAt(Camera::Main(world)->WorldToScreen(node.GetObject().GetWorldPosition()));
    }
    template <class T>
    std::vector<T*> All() const {
        // Objects already asked to be destroyed are left out even if the world still lists them,
        // so leftovers don't distort counts such as one card per upgrade.
        std::vector<T*> found;
        for (Object* o : world.AllObjects())
            if (auto* c = o->GetComponent<T>(); c && !o->IsDestroyRequested()) found.push_back(c);
        return found;
    }
    // Keeps the order in which the analytics are read, which the callers compare with the order of
    // their taps. A record without an "event" entry counts as "" and is passed over.
    std::vector<std::string> Reports(const char* event, const char* parameter) const {
        std::vector<std::string> ids;
        for (const Json& r : test::ReadAnalytics(folders))
            if (r.value("event", "") == event) ids.push_back(r["parameters"][parameter]);
        return ids;
    }
};

/// The cheapest upgrade a player of act 1 can buy now, or nullptr.
AbilitySO* CheapestOnSale(const std::vector<UpgradeAbilityController*>& cards) {
    AbilitySO* best = nullptr;
    for (const UpgradeAbilityController* card : cards) {
        AbilitySO* a = card->abilityData;
        if (!a->isAvailableForPurchase || a->isPurchased || a->actRestriction > 1) continue;
        // The strict comparison keeps the earlier card on a tie: costs 10, 5, 5 give the first 5.
        if (best == nullptr || a->currencyCost < best->currencyCost) best = a;
    }
    return best;
}

TEST_F(AbilityScenesTest, TwoUpgradesBoughtWithTheMouseAreInTheSaveFiles) {
    Load(scenes::kUpgrades);
    GameManager& game = *GameManager::instance;
    const std::vector<UpgradeAbilityController*> cards = All<UpgradeAbilityController>();
    ASSERT_EQ(cards.size(), content->Abilities().allAbilities.size()) << "one card per upgrade";

    AbilitySO* first = CheapestOnSale(cards);
    ASSERT_NE(first, nullptr);
    // The second: the cheapest of those the first opens.
    AbilitySO* second = nullptr;
    // Whether a candidate is on sale is not asked here, since buying the first upgrade is what
    // opens it. As above, the strict comparison keeps the earlier one on a tie.
    for (AbilitySO* next : first->abilitiesToUnlock)
        if (next->actRestriction <= 1 && !next->isPurchased &&
            (!second || next->currencyCost < second->currencyCost))
            second = next;
    ASSERT_NE(second, nullptr) << "the first upgrade opens one for act 1";
    // The call takes a change, not a new total. With costs 10 and 5 and 3 coins in hand the change
    // is 12, which makes 15, just enough for both. Nothing is persisted here, so the player file
    // checked below depends on what the purchases save.
    game.UpdateCryptoCurrencyCount(
        first->currencyCost + second->currencyCost - game.GetCurrentCurrencyVaule(),
        /*shouldPersist=*/false);
    // Taken before the purchases, because the bonuses are checked as a rise over these values.
    const int healthBefore = game.GetMaxVirusHealth(), powerBefore = game.GetPlayerVirusPower();

    // The order matters: the second upgrade can be bought only once the first has opened it. Each
    // card is tapped before the purchase button, and the title check shows that the selection has
    // moved to it.
    for (AbilitySO* a : {first, second}) {
        TapUi("UpgradeCard" + std::to_string(a->id));
        EXPECT_EQ(world.Find("AbilityTitle")->GetComponent<Text>()->text, a->title);
        TapUi("PurchaseUpgradeButton");
        ASSERT_TRUE(a->isPurchased) << a->id;
    }

    // The tree changed on the screen...
    for (UpgradeAbilityController* card : cards) {
        // These are the card objects collected before the purchases, and the scene isn't reloaded
        // in between, so the open screen itself has to show the change.
        const AbilitySO& a = *card->abilityData;
        if (&a == first || &a == second) {
            EXPECT_EQ(card->GetObject().GetComponent<Image>()->color,
                      UpgradeAbilityController::kPurchasedColor);
        } else if (a.isAvailableForPurchase) {
            EXPECT_FLOAT_EQ(card->costObject->color.a, 1.0f) << a.id;
        }
    }
    EXPECT_EQ(world.Find("CurrencyPanel")->FindChild("Value")->GetComponent<Text>()->text, "0");
    EXPECT_EQ(game.GetMaxVirusHealth(), healthBefore + first->healthBonus + second->healthBonus);
    EXPECT_EQ(game.GetPlayerVirusPower(), powerBefore + first->powerBonus + second->powerBonus);

    // ...and in the files, as the next start of the game reads them.
    EXPECT_EQ(test::ReadPlayerFile(folders).currencyCount, 0);
    auto saved = AbilitiesListDTO::CreateFromJSON(
        Files::ReadText(folders.Data() / PersistanceHelper::abilitiesDataFileName).value_or(""));
    ASSERT_TRUE(saved);
    // Both flags of each saved entry must agree with the live record of the same id.
    for (const AbilityDTO& e : saved->allAbilities) {
        const AbilitySO* record = content->FindAbility(e.id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(e.isPurchased, record->isPurchased) << e.id;
        EXPECT_EQ(e.isAvailableForPurchase, record->isAvailableForPurchase) << e.id;
    }
    // Already bought counts too: the second upgrade is itself in the first one's list and is no
    // longer waiting to be sold.
    for (AbilitySO* a : {first, second})
        for (const AbilitySO* next : a->abilitiesToUnlock)
            EXPECT_TRUE(next->isAvailableForPurchase || next->isPurchased);
    EXPECT_EQ(Reports("upgradeBought", "upgradeBought"),
              (std::vector<std::string>{std::to_string(first->id), std::to_string(second->id)}));
}

TEST_F(AbilityScenesTest, ALevelPlayedWithAllFourAbilitiesTappedOnTheirButtons) {
    // A fixed seed makes the draws from Random repeatable from run to run.
    Random::Seed(11);
    Load(scenes::kStoryModeMap);
    GameManager& game = *GameManager::instance;
    const ContentRoles& roles = content->Roles();
    // The abilities are marked as bought directly on their records, before the virus parameters
    // are recomputed and the level scene opens.
    for (AbilitySO* a : {roles.circumspectionShieldAbility, roles.instaHackAbility,
                         roles.blindNullifierAbility, roles.runtimeRepairAbility}) {
        ASSERT_NE(a, nullptr);
        a->isPurchased = true;
    }
    game.SetGameModeForRun(GameMode::StoryEasy);
    LevelSO* level = content->FindLevel(3);  // the first level of act 1 after the tutorial
    ASSERT_NE(level, nullptr);
    game.setCurrentLevel(level);
    game.RecomputeVirusParams();
    Load(scenes::kLevel);
    LevelBot bot(world);
    // Reads dialogs one after another until none is open. This is repeated between the steps so
    // that each tap on a button or node starts with no dialog up.
    while (bot.ReadOpenDialog()) {
    }

    ConnectionController* start = nullptr;
    // There is no break, so the last available node found becomes the start.
    for (ConnectionController* n : All<ConnectionController>())
        if (n->isAvailable()) start = n;
    ASSERT_NE(start, nullptr);
    TapNode(*start);
    ASSERT_TRUE(start->isConnected());
    while (bot.ReadOpenDialog()) {
    }
    auto* alert = world.FindObjectOfType<AlertProximityController>();
    // Read after the start is connected, so that the comparison below covers just the nullifier's
    // effect.
    const int suspicion = alert->currentCircumspectionAlertPoints;

    TapUi(AbilityButtonNames::shield);
    EXPECT_EQ(game.GetCircumspectionShieldValue(), game.Tuning().shieldCharges);
    while (bot.ReadOpenDialog()) {
    }
    // The button only arms the nullifier; the next tap on a node uses it and clears the selection.
    // The shield has to be up by then, as it pays for the rise in suspicion with one charge: 3
    // charges would become 2.
    TapUi(AbilityButtonNames::nullifier);
    EXPECT_TRUE(game.GetIsBlindNullifierSelected());
    while (bot.ReadOpenDialog()) {
    }
    TapNode(*start);  // everything open around the start is nullified
    EXPECT_FALSE(game.GetIsBlindNullifierSelected());
    EXPECT_EQ(alert->currentCircumspectionAlertPoints, suspicion) << "the shield took the nullifier's rise";
    EXPECT_EQ(game.GetCircumspectionShieldValue(), game.Tuning().shieldCharges - 1);

    // The repair needs damage to undo; at full health the check after it would prove nothing.
    test::WoundVirusTo(game, game.GetMaxVirusHealth() - 3);  // as if two guards had struck
    TapUi(AbilityButtonNames::repair);
    EXPECT_EQ(game.GetCurrentVirusHealth(), game.GetMaxVirusHealth());
    while (bot.ReadOpenDialog()) {
    }
    TapUi(AbilityButtonNames::instaHack);
    EXPECT_EQ(game.GetInstaHackValue(), game.Tuning().instaHackCharges);
    while (bot.ReadOpenDialog()) {
    }

    // The rest of the level as a player plays it; the used buttons stay used.
    const LevelBotResult result = bot.Play(2000);
    // Winning and losing are both accepted, but the bot has to reach an ending within its limit.
    EXPECT_TRUE(result.won || result.lost) << result.ending;
    EXPECT_FALSE(result.usedShield || result.usedInstaHack || result.usedRepair) << "once per level";
    // Four uses come from the taps above and the rest from the bot, which may still use the
    // nullifier: 2 uses by the bot make 6 reports.
    EXPECT_EQ(Reports("activeAbilityUsed", "activeAbilityUsed").size(), 4u + result.nullifierUses);
    const std::vector<std::string> used = Reports("activeAbilityUsed", "activeAbilityUsed");
    // Has to be fatal, since the range below reads four elements from the start.
    ASSERT_GE(used.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(used.begin(), used.begin() + 4),
              (std::vector<std::string>{std::to_string(roles.circumspectionShieldAbility->id),
                                        std::to_string(roles.blindNullifierAbility->id),
                                        std::to_string(roles.runtimeRepairAbility->id),
                                        std::to_string(roles.instaHackAbility->id)}));
}

TEST(StoryShoppingTest, TheShoppingTripBetweenLevelsEndsUpInTheSaveFiles) {
    test::TempFolders folders;
    ASSERT_NE(test::InstallShippedContent(), nullptr) << "content did not load";
    PlayerInfoDTO player;
    player.currencyCount = 150;
    // Saved before the bot starts, so that its game finds the 150 coins in the player file.
    ASSERT_TRUE(PersistanceHelper::SavePlayerInfoToFile(player));

    const std::vector<int> bought = BuyStoryUpgradesWithBot(ManagerTemplates::Game());
    ASSERT_FALSE(bought.empty());
    int spent = 0;
    for (int id : bought) spent += ContentDatabase::Get()->FindAbility(id)->currencyCost;
    // Upgrades costing 60 and 80, for example, have to leave 10 in the file.
    EXPECT_EQ(test::ReadPlayerFile(folders).currencyCount, 150 - spent);
    auto saved = AbilitiesListDTO::CreateFromJSON(
        Files::ReadText(folders.Data() / PersistanceHelper::abilitiesDataFileName).value_or(""));
    ASSERT_TRUE(saved);
    for (int id : bought) {
        const auto entry = std::find_if(saved->allAbilities.begin(), saved->allAbilities.end(),
                                        [id](const AbilityDTO& e) { return e.id == id; });
        // Stops the test before the end iterator could be dereferenced.
        ASSERT_NE(entry, saved->allAbilities.end()) << id;
        EXPECT_TRUE(entry->isPurchased) << id;
    }
    // Nothing left that the rules allow: a second trip buys nothing more.
    EXPECT_EQ(BuyStoryUpgradesWithBot(ManagerTemplates::Game()), std::vector<int>{});
    ContentDatabase::Install(nullptr);
}

/// Lines of `text` wrapped greedily at spaces to `width` characters (the game's monospace
/// font advances about 0.6 em, so a box of W units at size S holds W / (0.6 S) of them).
int WrappedLines(const std::string& text, size_t width) {
    // `line` is the length of the current line in characters, `start` the byte where the next word
    // begins. "Hardened Shell level" at width 17 has words of 8, 5 and 5: 8, then 8+1+5 = 14, then
    // 14+1+5 = 20, which is too long, so the result is 2.
    int lines = 0;
    size_t line = 0;
    size_t start = 0;
    // The `<=` lets an empty text through once, which counts as one line.
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        // Characters, not bytes: Cyrillic letters take two bytes each in UTF-8.
        size_t word = 0;
        // UTF-8 continuation bytes have the top bits 10 and are skipped, so "Да" is 2 characters
        // in 4 bytes.
        for (size_t i = start; i < end; ++i) word += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (line == 0) {
            line = word;
            lines = std::max(lines, 1);
        } else if (line + 1 + word <= width) {
            line += 1 + word;
        } else {
            ++lines;
            line = word;
        }
        // A word wider than the box can't be wrapped at a space; 99 exceeds both limits used
        // below, so the text fails.
        if (word > width) return 99;
        start = end + 1;
    }
    return lines;
}

TEST(UpgradeTextsTest, EveryUpgradeFitsItsCardAndTheInfoPanelInBothLanguages) {
    ContentLoadResult loaded = ContentDatabase::Load(HB_SOURCE_DIR "/content");
    ASSERT_TRUE(loaded.database);
    // The card's name: 184 units at size 18, two lines. The title: 520 at 44, two lines.
    // The description: 520 at 30, eight lines.
    for (const AbilitySO* a : loaded.database->Abilities().allAbilities)
        for (const std::string* t : {&a->title, &a->titleRU}) {
            // 184 / (0.6 * 18) is 17.04, rounded down to 17 whole characters.
            EXPECT_LE(WrappedLines(*t, 17), 2) << a->id << ": " << *t;
            // 520 / (0.6 * 44) is 19.7, so 19. The description below gets 520 / (0.6 * 30) = 28.9,
            // so 28.
            EXPECT_LE(WrappedLines(*t, 19), 2) << a->id << ": " << *t;
        }
    for (const AbilitySO* a : loaded.database->Abilities().allAbilities)
        for (const std::string* t : {&a->description, &a->descriptionRU})
            EXPECT_LE(WrappedLines(*t, 28), 8) << a->id << ": " << *t;
}

}  // namespace
}  // namespace hb
