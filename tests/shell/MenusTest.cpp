// The menus a player walks: the story button asking the difficulty only while none is
// stored, the dialogs covering what lies under them, the keyboard's way through, the
// level's leave and restart buttons in both modes, the story restart staying on its
// screen, and the support and devblog addresses.

#include <gtest/gtest.h>

#include "ShellSceneFixture.h"
#include "core/DialogPresenter.h"
#include "core/Events.h"
#include "core/EventManager.h"
#include "core/PreferenceKeys.h"
#include "core/SceneNames.h"
#include "engine/Files.h"
#include "engine/Preferences.h"
#include "persistence/DialogsListSO.h"
#include "persistence/LevelSO.h"
#include "persistence/LevelsListSO.h"
#include "engine/ui/Slider.h"
#include "shell/ShellSettings.h"
#include "support/GameStateSetup.h"

namespace hb {
namespace {

class Probe : public Component {};

class MenusTest : public test::ShellSceneFixture {
protected:
    LevelSO& FirstLevel() { return *Game().GetLevelsListSO()->allGameLevels.front(); }
    /// A story level started as the map's start button does (the first level's help
    /// panel already seen, unless `withHelp`).
    void StartLevel(bool withHelp = false) {
        if (!withHelp) Game().SetHelpPanelWasAppeared(true);
        Game().setCurrentLevel(&FirstLevel());
        Game().RecomputeVirusParams();
        Open(scenes::kLevel);
        Frame();  // the nodes made in the first frame start
    }
};

TEST_F(MenusTest, AFreshInstallationAsksTheDifficultyOnceAndThenGoesStraightToTheMap) {
    Open(scenes::kMainMenu);
    EXPECT_FALSE(Shown("DifficultyDialog"));
    Tap("StoryButton");
    EXPECT_EQ(Scene(), "MainMenu");
    ASSERT_TRUE(Shown("DifficultyDialog"));

    Tap("EasyButton");
    EXPECT_EQ(Scene(), "StoryModeMap");
    EXPECT_EQ(Preferences::GetInt(prefs::kGameMode), 2);
    EXPECT_TRUE(Game().IsInEasyMode());
    EXPECT_EQ(analytics.reports, std::vector<std::string>{R"(gameModeChoosen {"gameMod":"StoryEasy"})"});

    // The next entry, even after a restart of the game, goes straight to the map in easy.
    StartGame();
    Open(scenes::kMainMenu);
    Game().SetGameModeForRun(GameMode::Story);
    Tap("StoryButton");
    EXPECT_EQ(Scene(), "StoryModeMap");
    EXPECT_TRUE(Game().IsInEasyMode());
    EXPECT_EQ(analytics.reports.size(), 1u);
}

TEST_F(MenusTest, AStoredSurvivalModeLoadsTheMapWithoutChangingTheMode) {
    Preferences::SetInt(prefs::kGameMode, 3);
    Open(scenes::kMainMenu);
    Game().SetGameModeForRun(GameMode::Story);
    Tap("StoryButton");
    EXPECT_EQ(Scene(), "StoryModeMap");
    EXPECT_TRUE(Game().IsInDefaultMode());
    EXPECT_EQ(Preferences::GetInt(prefs::kGameMode), 3);
}

TEST_F(MenusTest, AnOpenDialogTakesTheTapsMeantForTheScreenUnderIt) {
    Open(scenes::kMainMenu);
    const Vec2 settings = Named("SettingsButton").GetComponent<UiRect>()->ScreenBox().center;
    Tap("StoryButton");
    TapAt(settings);  // under the dim layer of the dialog
    EXPECT_EQ(Scene(), "MainMenu");
    EXPECT_TRUE(Shown("DifficultyDialog"));
    Tap("BackButton");
    EXPECT_FALSE(Shown("DifficultyDialog"));
    TapAt(settings);
    EXPECT_EQ(Scene(), "Settings");
}

TEST_F(MenusTest, TheKeyboardClosesADialogWithEscapeAndConfirmsItWithEnter) {
    Open(scenes::kMainMenu);
    Tap("StoryButton");
    Press(Key::Escape);
    EXPECT_FALSE(Shown("DifficultyDialog"));
    EXPECT_EQ(Scene(), "MainMenu");
    Tap("StoryButton");
    Press(Key::Return);
    EXPECT_EQ(Scene(), "StoryModeMap");
    EXPECT_TRUE(Game().IsInDefaultMode());
    EXPECT_EQ(Preferences::GetInt(prefs::kGameMode), 1);

    Open(scenes::kSettings);
    Press(Key::Escape);
    EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(MenusTest, LeavingAStoryLevelLosesItAndLeavingASurvivalRaidRecordsNothing) {
    Open(scenes::kMainMenu);
    Game().SetGameModeToDefault();
    StartLevel();
    int loses = 0;
    Object& listener = world->CreateObject("LoseCounter");
    auto& counter = listener.AddComponent<Probe>();
    EventManager::StartListening(events::kLevelCompleteWithLose, Ref<Component>(&counter), [&loses] { ++loses; });

    Tap("LeaveButton");
    ASSERT_TRUE(Shown("LeaveDialog"));
    EXPECT_EQ(Scene(), "Level");
    Tap("CancelButton");
    EXPECT_FALSE(Shown("LeaveDialog"));
    EXPECT_EQ(loses, 0);
    Tap("LeaveButton");
    Tap("DisconnectButton");
    EXPECT_EQ(Scene(), "StoryModeMap");
    EXPECT_EQ(loses, 1);
    EXPECT_TRUE(analytics.Saw(R"(levelFinished {"levelId":")" + std::to_string(FirstLevel().id) +
                              R"(","withVictory":false})"));

    // Survival: the disconnect button leaves for the survival map, neither won nor lost.
    analytics.reports.clear();
    const auto levelsBefore = Files::ReadText(folders.Data() / "levels_data.json");
    const auto playerBefore = Files::ReadText(folders.Data() / "player_data.json");
    Game().SetGameModeForRun(GameMode::Survival);
    Open(scenes::kLevel);
    Frame();
    Press(Key::Escape);  // Escape opens the leave dialog in a level
    ASSERT_TRUE(Shown("LeaveDialog"));
    Press(Key::Return);
    EXPECT_EQ(Scene(), "SurvivalMap");
    EXPECT_FALSE(analytics.Saw("levelFinished"));
    EXPECT_FALSE(Game().HasLevelResult());
    EXPECT_EQ(Files::ReadText(folders.Data() / "levels_data.json"), levelsBefore);
    EXPECT_EQ(Files::ReadText(folders.Data() / "player_data.json"), playerBefore);
}

TEST_F(MenusTest, KeysDoNothingUnderAStoryDialogOrOnceTheLevelHasItsResult) {
    Open(scenes::kMainMenu);
    StartLevel();
    DialogPresenter* panel = DialogPresenter::Current();
    ASSERT_NE(panel, nullptr);
    panel->ConfigureDialogPanel(ContentDatabase::Get()->Dialogs().allDialogs.front());
    ASSERT_TRUE(panel->IsDialogOpen());
    Press(Key::Escape);
    EXPECT_FALSE(Shown("LeaveDialog")) << "a leave dialog hidden under the story's";

    StartLevel();
    Game().CompleteLevel(false);
    Press(Key::Escape);
    Press(Key::Return);
    EXPECT_FALSE(Shown("LeaveDialog"));
    EXPECT_EQ(Scene(), "Level");
}

TEST_F(MenusTest, RestartBuildsTheSameLevelAgainWithoutRecomputingTheVirus) {
    Open(scenes::kMainMenu);
    StartLevel();
    test::WoundVirusTo(Game(), 1);  // what a recompute would heal
    LevelSO* level = Game().getCurrentLevel();
    const uint64_t loads = Loads();
    Tap("RestartButton");
    EXPECT_EQ(Scene(), "Level");
    EXPECT_EQ(Loads(), loads + 1);
    EXPECT_EQ(Game().getCurrentLevel(), level);
    EXPECT_EQ(Game().GetCurrentVirusHealth(), 1);
}

TEST_F(MenusTest, TheHelpPanelAppearsOnAStoryPlayersFirstLevelUntilClosed) {
    Preferences::SetString(prefs::kPlayerLanguage, "EN");
    Open(scenes::kMainMenu);
    StartLevel(true);
    ASSERT_TRUE(Shown("LevelHelpPanel"));
    EXPECT_TRUE(Shown("HelpEN"));
    EXPECT_FALSE(Shown("HelpRU"));
    Tap("LeaveButton");  // under the panel
    EXPECT_FALSE(Shown("LeaveDialog"));
    Tap("CloseHelpButton");
    EXPECT_FALSE(Shown("LevelHelpPanel"));
    EXPECT_TRUE(Game().GetHelpPanelWasAppeared());
    StartLevel();
    EXPECT_FALSE(Shown("LevelHelpPanel"));
}

TEST_F(MenusTest, RestartingTheStoryAsksFirstAndLeavesThePlayerOnTheSettingsScreen) {
    Preferences::SetInt(prefs::kGameMode, 1);
    Preferences::SetString(prefs::kPlayerLanguage, "EN");
    Preferences::SetFloat("MusicVolume", -10.0f);
    Open(scenes::kSettings);
    Tap("RestartStoryButton");
    ASSERT_TRUE(Shown("RestartStoryDialog"));
    Tap("NoButton");
    EXPECT_FALSE(Shown("RestartStoryDialog"));
    EXPECT_TRUE(Preferences::HasKey(prefs::kGameMode));
    Tap("RestartStoryButton");
    Press(Key::Return);  // the keyboard's default answer to an erasing question is "No"
    EXPECT_FALSE(Shown("RestartStoryDialog"));
    EXPECT_TRUE(Preferences::HasKey(prefs::kGameMode));

    const uint64_t loads = Loads();
    Tap("RestartStoryButton");
    Tap("YesButton");
    EXPECT_EQ(Scene(), "Settings");
    EXPECT_EQ(Loads(), loads);
    EXPECT_FALSE(Shown("RestartStoryDialog"));
    EXPECT_TRUE(Shown("RestartedNote"));
    EXPECT_FALSE(Preferences::HasKey(prefs::kGameMode));
    EXPECT_EQ(Preferences::GetString(prefs::kPlayerLanguage), "EN") << "the player's settings stay";
    EXPECT_EQ(Preferences::GetFloat("MusicVolume"), -10.0f);
    EXPECT_EQ(analytics.reports, std::vector<std::string>{"progressReseted {}"});

    // ... so the next story entry asks for the difficulty again.
    Open(scenes::kMainMenu);
    Tap("StoryButton");
    EXPECT_TRUE(Shown("DifficultyDialog"));
}

TEST_F(MenusTest, WithoutAStoreAddressThereIsNothingToRateAndWithOneTheRatingOpensIt) {
    // A build from the sources knows no store page nor devblog: no button leads to them,
    // and the settings' keys are there, empty, to be filled.
    Open(scenes::kMainMenu);
    EXPECT_FALSE(Shown("SupportButton"));
    auto y = [this](const char* button) { return Named(button).GetComponent<UiRect>()->ScreenBox().center.y; };
    EXPECT_FLOAT_EQ(y("ExitButton") - y("SettingsButton"), y("SurvivalButton") - y("StoryButton")) << "no gap";
    Open(scenes::kSettings);
    EXPECT_FALSE(Shown("DevblogButton"));
    EXPECT_TRUE(Preferences::HasKey(prefs::kStoreUrl));
    EXPECT_EQ(Preferences::GetString(prefs::kStoreUrl, "unset"), "");

    Preferences::SetString(prefs::kStoreUrl, "https://store.test/hexbreach");
    Preferences::SetString(prefs::kDevblogUrl, "https://blog.test/hexbreach");
    Open(scenes::kMainMenu);
    Tap("SupportButton");
    Tap("RateButton");
    EXPECT_EQ(openedUrls, std::vector<std::string>{"https://store.test/hexbreach"});
    EXPECT_NE(TextIn("RateStatus").find("https://store.test/hexbreach"), std::string::npos) << TextIn("RateStatus");

    // No browser: the player is told so, with the address to type.
    browserAvailable = false;
    for (const char* language : {"EN", "RU"}) {
        Game().SetPlayerLanguage(language);
        Open(scenes::kMainMenu);
        Tap("SupportButton");
        EXPECT_EQ(TextIn("RateStatus"), "") << "a new visit starts without the last one's news";
        Tap("RateButton");
        const std::string said = TextIn("RateStatus");
        EXPECT_NE(said.find("https://store.test/hexbreach"), std::string::npos) << said;
        EXPECT_NE(said.find(std::string(language) == "RU" ? "браузер" : "browser"), std::string::npos) << said;
    }
    Open(scenes::kSettings);
    Tap("DevblogButton");
    EXPECT_EQ(openedUrls.back(), "https://blog.test/hexbreach");
    EXPECT_NE(TextIn("DevblogStatus").find("https://blog.test/hexbreach"), std::string::npos);
}

TEST_F(MenusTest, TheSurvivalButtonEntersSurvivalMode) {
    Open(scenes::kMainMenu);
    Tap("SurvivalButton");
    EXPECT_EQ(Scene(), "SurvivalMap");
    EXPECT_TRUE(Game().IsInSurvivalMode());
    EXPECT_NE(Preferences::GetInt(prefs::kGameMode), 3) << "survival is never the remembered mode";
}

TEST_F(MenusTest, TheSettingsSlidersSetAndStoreTheVolumesByTheirSteps) {
    Open(scenes::kSettings);
    const UiBox music = Named("MusicSlider").GetComponent<UiRect>()->ScreenBox();
    TapAt({music.Min().x + 1.0f, music.center.y});  // the left end: step 1, silence
    EXPECT_EQ(Named("MusicSlider").GetComponent<Slider>()->Value(), 1.0f);
    EXPECT_EQ(Preferences::GetFloat("MusicVolume"), -80.0f);
    const UiBox sound = Named("SoundSlider").GetComponent<UiRect>()->ScreenBox();
    TapAt({sound.Max().x - 1.0f, sound.center.y});  // the right end: step 10
    EXPECT_EQ(Preferences::GetFloat("SoundVolume"), 2.0f);

    // Shown again from the stored values; a value off the table shows step 1.
    Preferences::SetFloat("SoundVolume", -4.5f);
    Open(scenes::kSettings);
    EXPECT_EQ(Named("MusicSlider").GetComponent<Slider>()->Value(), 1.0f);
    EXPECT_EQ(Named("SoundSlider").GetComponent<Slider>()->Value(), 1.0f);

    // The keyboard: Tab to the music bar, right arrow twice, a step each.
    Press(Key::Tab);
    ASSERT_EQ(world->GetInput().KeyFocus(), &Named("MusicSlider"));
    Press(Key::Right);
    Press(Key::Right);
    EXPECT_EQ(Preferences::GetFloat("MusicVolume"), -10.0f);  // step 3
}

TEST_F(MenusTest, EveryScreenCanBeLeftWithEscape) {
    const std::vector<std::pair<std::string_view, std::string_view>> cases = {
        {scenes::kSettings, "MainMenu"},      {scenes::kPromo, "MainMenu"},
        {scenes::kStoryModeMap, "MainMenu"},  {scenes::kSurvivalMap, "MainMenu"},
        {scenes::kUpgrades, "StoryModeMap"},  {scenes::kSurvivalUpgrades, "SurvivalMap"},
    };
    Open(scenes::kMainMenu);
    for (const auto& [scene, back] : cases) {
        Open(scene);
        // What opens with the screen (the map's welcome dialog) is read first.
        for (int i = 0; i < 200 && DialogPresenter::Current() && DialogPresenter::Current()->IsDialogOpen(); ++i)
            Tap("DialogShade");
        Press(Key::Escape);
        EXPECT_EQ(Scene(), back) << scene;
    }
}

TEST_F(MenusTest, ExitAsksTheLoopToEnd) {
    Open(scenes::kMainMenu);
    EXPECT_FALSE(Platform::QuitRequested());
    Tap("ExitButton");
    EXPECT_TRUE(Platform::QuitRequested());
}

}  // namespace
}  // namespace hb
