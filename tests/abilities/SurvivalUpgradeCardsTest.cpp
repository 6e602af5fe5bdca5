// The survival upgrade cards as the "SurvivalUpgrades" screen shows them against a
// loopback server: the name with the level the server holds and the bonus it gives, in
// the player's language, kept current when the server's record of the player arrives
// after the screen opened, and the texts of the selected ability; a card is chosen by a
// tap and by the keyboard.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "abilities/SurvivalUpgradeComponents.h"
#include "abilities/UpgradesManager.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "persistence/ContentDatabase.h"
#include "scenes/ManagerTemplates.h"
#include "scenes/SceneCatalog.h"
#include "tests/survival/SurvivalServerFixture.h"

namespace hb {
namespace {

class SurvivalUpgradeCardsTest : public SurvivalServerTest {
protected:
    void SetUp() override {
        SurvivalServerTest::SetUp();
        ContentLoadResult loaded = ContentDatabase::Load(std::filesystem::path(HB_SOURCE_DIR) / "content");
        ASSERT_TRUE(loaded.database);
        ContentDatabase::Install(std::move(loaded.database));
        // Hardened Shell (health +2 a level) bought twice; Overclock never. The answer
        // comes after the screen has drawn its cards, as it does over a real network.
        handler = [](const Request&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            return Answer::Json(Envelope(PlayerJson(4, "Neo", 100, 0, 0, R"([{"id":0,"level":2}])")));
        };
        SavePlayer(4, "secret");
        SceneCatalog::RegisterAll(*world, ManagerTemplates::Game());
    }
    void TearDown() override {
        SurvivalServerTest::TearDown();
        ContentDatabase::Install(nullptr);
    }
    void Open(const char* language) {
        world->Scenes().LoadScene(scenes::kSurvivalUpgrades);
        world->Frame(1.0f / 60.0f);
        GameManager::instance->SetPlayerLanguage(language);
        world->Scenes().LoadScene(scenes::kSurvivalUpgrades);  // as the language dialog does
        world->Frame(1.0f / 60.0f);
        ASSERT_TRUE(PumpUntil([&] { return RequestsSettled(); }));
        ASSERT_EQ(Card(0).abilityData->level, 2);
    }
    bool RequestsSettled() {
        for (Object* o : world->AllObjects())
            for (RequestsController* r : o->GetComponents<RequestsController>())
                if (r->PendingRequests() > 0) return false;
        return true;
    }
    Object& Named(const std::string& name) {
        for (Object* o : world->AllObjects())
            if (o->GetName() == name && !o->IsDestroyRequested()) return *o;
        throw std::runtime_error("no object " + name);
    }
    UpgradeSurvivalAbilityController& Card(int id) {
        return *Named("SurvivalCard" + std::to_string(id)).GetComponent<UpgradeSurvivalAbilityController>();
    }
    std::string Line(int id, const char* part) {
        return Named("SurvivalCard" + std::to_string(id)).FindChild(part)->GetComponent<Text>()->text;
    }
};

TEST_F(SurvivalUpgradeCardsTest, EveryTextOfACardIsInThePlayersLanguage) {
    struct Case {
        const char* language;
        const char* boughtName;
        const char* boughtBonus;
        const char* freshName;
        const char* freshBonus;
        const char* selectedTitle;
    };
    for (const Case& c :
         {Case{"EN", "Hardened Shell level 2", "Bonus: 4", "Overclock", "N/A", "Hardened Shell"},
          Case{"RU", "Укреплённая оболочка, уровень 2", "Бонус: 4", "Разгон", "Нет бонуса",
               "Укреплённая оболочка"}}) {
        SCOPED_TRACE(c.language);
        Open(c.language);
        EXPECT_EQ(Line(0, "Name"), c.boughtName);
        EXPECT_EQ(Line(0, "Bonus"), c.boughtBonus);
        EXPECT_EQ(Line(1, "Name"), c.freshName);
        EXPECT_EQ(Line(1, "Bonus"), c.freshBonus);
        Card(0).OnCardTapped();
        EXPECT_EQ(Named(UpgradeSurvivalAbilityController::kTitleObjectName).GetComponent<Text>()->text,
                  c.selectedTitle);
    }
}

TEST_F(SurvivalUpgradeCardsTest, ACardIsChosenByATapAndByTheKeyboard) {
    Open("EN");
    const UpgradesManager& upgrades = *UpgradesManager::instance;
    // A tap: pointer down and up on the card's centre.
    const Vec2 at = Named("SurvivalCard1").GetComponent<UiRect>()->ScreenBox().center;
    world->GetInput().PushPointerDown(0, at);
    world->GetInput().PushPointerUp(0, at);
    world->Frame(1.0f / 60.0f);
    ASSERT_NE(upgrades.GetSelectedSurvivalUpgrade(), nullptr);
    EXPECT_EQ(upgrades.GetSelectedSurvivalUpgrade()->id, 1);
    // The keyboard: Tab until the focus is on the first card, then Return.
    Object& first = Named("SurvivalCard0");
    for (int i = 0; i < 30 && world->GetInput().KeyFocus() != &first; ++i) {
        world->GetInput().SetKeyDown(Key::Tab);
        world->Frame(1.0f / 60.0f);
        world->GetInput().SetKeyUp(Key::Tab);
    }
    ASSERT_EQ(world->GetInput().KeyFocus(), &first) << "the focus never reached a card";
    world->GetInput().SetKeyDown(Key::Return);
    world->Frame(1.0f / 60.0f);
    world->GetInput().SetKeyUp(Key::Return);
    world->Frame(1.0f / 60.0f);
    EXPECT_EQ(upgrades.GetSelectedSurvivalUpgrade()->id, 0);
    EXPECT_EQ(Named(UpgradeSurvivalAbilityController::kTitleObjectName).GetComponent<Text>()->text,
              "Hardened Shell");
}

}  // namespace
}  // namespace hb
