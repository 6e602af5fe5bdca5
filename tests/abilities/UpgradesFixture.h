/*
 * Sets up a small upgrade tree, opens the upgrade screen on it and gives tests the means to tap
 * cards, change the wallet or the act, and read back texts, events and files. SetUp completes the
 * tree and writes the defaults before it registers the scenes and opens the screen. From then on a
 * tap is queued as pointer input and handled in the frame that follows. Results can be read from
 * the live records, the event journal or the abilities file.
 */
#pragma once
// The upgrade screen over a small hand-built tree, on real save files in a fresh data
// folder, with the game's scene catalogue; taps go through the engine's pointer input.
//
//   0, 200   owned from the start
//   3        on sale for 10, power +1; opens 41, 42 and 200 (already owned)
//   41       health +2, 5
//   42       act 2 only, 5
//   7        never on sale here

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "abilities/PurchaseUpgradeButton.h"
#include "abilities/UpgradeAbilityController.h"
#include "abilities/UpgradesManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "core/StoryTestFixture.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "persistence/AbilitySO.h"
#include "persistence/ContentDatabase.h"
#include "persistence/LevelSO.h"
#include "persistence/LevelsListSO.h"
#include "persistence/PersistanceHelper.h"
#include "scenes/ManagerTemplates.h"
#include "scenes/SceneCatalog.h"
#include "support/GameStateSetup.h"

namespace hb::test {

class UpgradesFixture : public ::testing::Test {
protected:
    TempFolders folders;
    StoryContent content;
    World world;
    ManagerTemplates templates;
    LogCapture log;
    // Belongs to an object in the world; OpenUpgrades points it at a new journal each time.
    EventJournal* journal = nullptr;
    // Owns the added records, while the content's list holds plain pointers to them. Through
    // unique_ptr their addresses stay the same when this vector grows.
    std::vector<std::unique_ptr<AbilitySO>> extra;

    void SetUp() override {
        ContentDatabase::Install(nullptr);  // the fallback texts; no content of another test
        Add(41, [](AbilitySO& a) {
            a.healthBonus = 2;
            a.currencyCost = 5;
            a.title = "Threads";
            a.titleRU = "Потоки";
        });
        Add(42, [](AbilitySO& a) {
            a.actRestriction = 2;
            a.currencyCost = 5;
            a.title = "Late";
            a.titleRU = "Позднее";
            a.description = "Comes in act 2.";
            a.descriptionRU = "Во втором акте.";
        });
        // The added records must exist by now, because the links are pointers to them.
        content.Ability(3).abilitiesToUnlock = {&Ability(41), &Ability(42), &content.Ability(200)};
        content.Ability(3).title = "Payload";
        content.WriteDefaults();
        templates = ManagerTemplates::Game();
        // Only the game manager's template is replaced by the test content's; the other templates
        // stay those of the game. This has to come before the scenes are registered with them.
        templates.gameManager = content.GameManagerTemplate();
        SceneCatalog::RegisterAll(world, templates);
        OpenUpgrades();
    }

    void OpenUpgrades() {
        ASSERT_TRUE(world.Scenes().LoadScene(scenes::kUpgrades));
        Frame();
        // Created after the first frame, so events sent while the screen opens are not in the
        // journal.
        journal = &world.CreateObject("Journal").AddComponent<EventJournal>();
        journal->Listen(
            {events::kCurrencyCountChanged, events::kSomeAbilityPurchased, events::kAbilityUpgradeSelected});
        // Purchase and unlock events carry the ability's id in their name, so each ability needs
        // its own pair of listeners.
        for (const AbilitySO* a : content.abilities.allAbilities)
            journal->Listen({events::EventNameWithId(events::kAbilityPurchased, a->id),
                             events::EventNameWithId(events::kAbilityUnlocked, a->id)});
    }

    AbilitySO& Ability(int id) { return content.Ability(id); }
    GameManager& Game() { return *GameManager::instance; }
    /// The wallet at `coins`, as play leaves it before anything is saved.
    void SetCurrency(int coins) {
        // The manager takes a change: going from 5 coins to 12 passes 7.
        Game().UpdateCryptoCurrencyCount(coins - Game().GetCurrentCurrencyVaule(), /*shouldPersist=*/false);
    }
    /// The story reached `act`, as the unlock of one of its levels leaves it.
    void ReachAct(int act) {
        for (LevelSO* level : content.levels.allGameLevels)
            if (level->actId == act) {
                Game().UnlockLevel(level);
                break;
            }
        // Also fails if no level belongs to the act, or if the story was already further on.
        ASSERT_EQ(Game().getAvailableAct(), act);
    }

    void Frame() { world.Frame(1.0f / 60.0f); }
    /// The object of that name, shown or hidden.
    Object& Named(std::string_view name) {
        for (Object* o : world.AllObjects())
            if (o->GetName() == name && !o->IsDestroyRequested()) return *o;
        // Records a failure without stopping. The caller still needs a reference, so it gets a
        // bare object: TextOf then answers "<no text>", and Tap stops at its check for a UiRect.
        ADD_FAILURE() << "no object " << name;
        return world.CreateObject("missing");
    }
    /// A player's tap on a UI element: pointer down and up on its centre.
    void Tap(Object& o) {
        const UiRect* rect = o.GetComponent<UiRect>();
        ASSERT_NE(rect, nullptr) << o.GetName();
        const Vec2 at = rect->ScreenBox().center;
        world.GetInput().PushPointerDown(0, at);
        world.GetInput().PushPointerUp(0, at);
        Frame();
    }
    Object& CardObject(int id) { return Named("UpgradeCard" + std::to_string(id)); }
    UpgradeAbilityController& Card(int id) {
        return *CardObject(id).GetComponent<UpgradeAbilityController>();
    }
    void TapCard(int id) { Tap(CardObject(id)); }
    Object& PurchaseObject() { return Named("PurchaseUpgradeButton"); }
    void TapPurchase() { Tap(PurchaseObject()); }
    bool PurchasePressable() { return PurchaseObject().GetComponent<Button>()->interactable; }
    std::string TextOf(std::string_view name) {
        const Text* t = Named(name).GetComponent<Text>();
        return t ? t->text : "<no text>";
    }
    std::string Status() { return TextOf("UpgradeStatus"); }

    std::string AbilitiesFileText() const {
        return Files::ReadText(folders.Data() / PersistanceHelper::abilitiesDataFileName).value_or("<none>");
    }
    AbilitiesListDTO AbilitiesFile() const {
        auto record = AbilitiesListDTO::CreateFromJSON(AbilitiesFileText());
        // A file that doesn't parse is reported but doesn't stop the test; the empty list returned
        // then makes Entry give nullptr.
        EXPECT_TRUE(record.has_value());
        return record.value_or(AbilitiesListDTO{});
    }
    // The result points into `list`, so keep the list in a variable: a pointer taken from a
    // temporary AbilitiesFile() is dead after that statement. An id not in the list gives nullptr.
    static const AbilityDTO* Entry(const AbilitiesListDTO& list, int id) {
        for (const AbilityDTO& e : list.allAbilities)
            if (e.id == id) return &e;
        return nullptr;
    }

private:
    AbilitySO& Add(int id, void (*set)(AbilitySO&)) {
        auto a = std::make_unique<AbilitySO>();
        a->id = id;
        set(*a);
        // The plain pointer is taken before the move, which leaves `a` empty.
        content.abilities.allAbilities.push_back(a.get());
        extra.push_back(std::move(a));
        return *extra.back();
    }
};

}  // namespace hb::test
