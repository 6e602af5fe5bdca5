// The menus a player walks: the story button asking the difficulty only while none is
// stored, the dialogs covering what lies under them, the keyboard's way through, the
// level's leave and restart buttons in both modes, the story restart staying on its
// screen, and the support and devblog addresses.

#include <gtest/gtest.h>

#include "ShellSceneFixture.h"
#include "core/DialogPresenter.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/PreferenceKeys.h"
#include "core/SceneNames.h"
#include "engine/base/Files.h"
#include "engine/base/Preferences.h"
#include "engine/ui/Slider.h"
#include "persistence/DialogsListSO.h"
#include "persistence/LevelSO.h"
#include "persistence/LevelsListSO.h"
#include "shell/ShellSettings.h"
#include "support/GameStateSetup.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {
namespace {

// Plays the menus and the level's dialogs with taps and key presses, then checks the scene
// reached, the dialogs shown, the stored preferences and the analytics reports. A typical test
// puts the game into a mode, opens a scene, acts, and compares with a value noted beforehand, such
// as a load count or a file's text. Tap works on an object by name and TapAt on a screen point,
// which is how covered buttons are tried. Probe adds no behaviour: it is a component that an event
// listener can be tied to. Modes set for the run and modes stored in the preferences are kept
// apart throughout, since several tests depend on the two differing.
class Probe : public Component {};

class MenusTest : public test::ShellSceneFixture {
protected:
    // Returns the record from the game's level list itself, not a copy, so a change made through
    // it is seen by the game.
    LevelSO& FirstLevel() { return *Game().GetLevelsListSO()->allGameLevels.front(); }
    /// A story level started as the map's start button does (the first level's help
    /// panel already seen, unless `withHelp`).
    void StartLevel(bool withHelp = false) {
        // `withHelp` merely skips this line; it does not clear the flag, so the panel appears only
        // if nothing has marked it as seen before.
        if (!withHelp) Game().SetHelpPanelWasAppeared(true);
        // The level and the virus's parameters are set before the scene opens, so the level scene
        // is built with them in place.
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
    // The stored numbers used in these tests are 1 for the default story mode, 2 for easy and 3
    // for survival.
    EXPECT_EQ(Preferences::GetInt(prefs::kGameMode), 2);
    EXPECT_TRUE(Game().IsInEasyMode());
    EXPECT_EQ(analytics.reports, std::vector<std::string>{R"(gameModeChoosen {"gameMod":"StoryEasy"})"});

    // The next entry, even after a restart of the game, goes straight to the map in easy.
    StartGame();
    Open(scenes::kMainMenu);
    // Puts the run into the other story mode on purpose, so that easy mode after the tap must have
    // come from the stored choice.
    Game().SetGameModeForRun(GameMode::Story);
    Tap("StoryButton");
    EXPECT_EQ(Scene(), "StoryModeMap");
    EXPECT_TRUE(Game().IsInEasyMode());
    // Still the one report from the first choice: entering with a stored mode is not a new choice.
    EXPECT_EQ(analytics.reports.size(), 1u);
}

TEST_F(MenusTest, AStoredSurvivalModeLoadsTheMapWithoutChangingTheMode) {
    // A stored 3 counts as an answer, so no dialog opens, yet it is not applied: the run stays in
    // the default story mode and the 3 is left in the preferences.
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
    // Both points are taken while the menu is uncovered and then used as plain coordinates, so the
    // same spot can be tapped with the dialog open and again after it has closed.
    const Vec2 settings = Named("SettingsButton").GetComponent<UiRect>()->ScreenBox().center;
    const Vec2 daily = Named("DailyButton").GetComponent<UiRect>()->ScreenBox().center;
    Tap("StoryButton");
    TapAt(daily);  // under the dim layer of the dialog (Settings is under its Back button)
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
    // Enter without picking a difficulty takes the default one, which is stored as 1.
    Press(Key::Return);
    EXPECT_EQ(Scene(), "StoryModeMap");
    EXPECT_TRUE(Game().IsInDefaultMode());
    EXPECT_EQ(Preferences::GetInt(prefs::kGameMode), 1);

    Open(scenes::kSettings);
    // With no dialog open, the same key leaves the screen instead.
    Press(Key::Escape);
    EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(MenusTest, LeavingAStoryLevelLosesItAndLeavingASurvivalRaidRecordsNothing) {
    Open(scenes::kMainMenu);
    Game().SetGameModeToDefault();
    StartLevel();
    int loses = 0;
    // Made after StartLevel, so the listener belongs to the world of the open level. The lambda
    // holds `loses` by reference, so the count has to outlive the listening.
    Object& listener = world->CreateObject("LoseCounter");
    auto& counter = listener.AddComponent<Probe>();
    EventManager::StartListening(events::kLevelCompleteWithLose, Ref<Component>(&counter),
                                 [&loses] { ++loses; });

    Tap("LeaveButton");
    ASSERT_TRUE(Shown("LeaveDialog"));
    EXPECT_EQ(Scene(), "Level");
    Tap("CancelButton");
    EXPECT_FALSE(Shown("LeaveDialog"));
    // Opening and cancelling the dialog must not raise the event; the defeat belongs to the
    // disconnect button.
    EXPECT_EQ(loses, 0);
    Tap("LeaveButton");
    EXPECT_EQ(TextIn("Cost"), "The level counts as lost.")
        << "nothing held, no act to lose on a tutorial level";
    Tap("DisconnectButton");
    // A defeat like any other: the result screen says it and why, then the map.
    EXPECT_EQ(loses, 1);
    EXPECT_EQ(Scene(), "Level");
    EXPECT_FALSE(Shown("LeaveDialog"));
    ASSERT_TRUE(Shown("ResultFrame"));
    EXPECT_EQ(TextIn("ResultReason"), "You disconnected from the network.");
    // Time for the result screen to run out and lead back to the map by itself, with no tap.
    Run(3.5f);
    EXPECT_EQ(Scene(), "StoryModeMap");
    // The id is written as a quoted text: for id 7 the report searched for is levelFinished
    // {"levelId":"7","withVictory":false}.
    EXPECT_TRUE(analytics.Saw(R"(levelFinished {"levelId":")" + std::to_string(FirstLevel().id) +
                              R"(","withVictory":false})"));

    // Survival: the disconnect button leaves for the survival map, neither won nor lost.
    analytics.reports.clear();
    // Whole files are compared before and after, so a change to whatever they hold is noticed, not
    // just to the level's result.
    const auto levelsBefore = Files::ReadText(folders.Data() / "levels_data.json");
    const auto playerBefore = Files::ReadText(folders.Data() / "player_data.json");
    Game().SetGameModeForRun(GameMode::Survival);
    Open(scenes::kLevel);
    Frame();
    Press(Key::Escape);  // Escape opens the leave dialog in a level
    ASSERT_TRUE(Shown("LeaveDialog"));
    // Enter confirms the leave dialog, and the map follows at once, with no result screen in
    // between.
    Press(Key::Return);
    EXPECT_EQ(Scene(), "SurvivalMap");
    EXPECT_FALSE(analytics.Saw("levelFinished"));
    EXPECT_FALSE(Game().HasLevelResult());
    EXPECT_EQ(Files::ReadText(folders.Data() / "levels_data.json"), levelsBefore);
    EXPECT_EQ(Files::ReadText(folders.Data() / "player_data.json"), playerBefore);
}

TEST_F(MenusTest, TheLeaveDialogSaysWhatLeavingCostsWhereNothingIsLost) {
    Open(scenes::kMainMenu);
    Game().SetGameModeToDefault();
    StartLevel();
    LevelSO* level = Game().getCurrentLevel();
    ASSERT_NE(level, nullptr);
    // A level that is always won (the story's last ones) is won when left, too.
    level->isAlwaysVictory = true;
    Tap("LeaveButton");
    EXPECT_EQ(TextIn("Cost"), "This level counts as won however it ends.");
    // Put back by hand, because the record belongs to the game's level list and the daily case
    // below reuses it.
    level->isAlwaysVictory = false;
    Tap("CancelButton");

    // The network of the day: no coin, no act; the run goes to the server as practice.
    Game().StartDailyLevel(level);
    Tap("LeaveButton");
    EXPECT_EQ(TextIn("Cost"), "The run ends here and goes to the server as practice. Nothing else is lost.");
    Tap("CancelButton");
    Game().EndDailyRun();
}

TEST_F(MenusTest, KeysDoNothingUnderAStoryDialogOrOnceTheLevelHasItsResult) {
    Open(scenes::kMainMenu);
    StartLevel();
    DialogPresenter* panel = DialogPresenter::Current();
    ASSERT_NE(panel, nullptr);
    // Which dialog is shown does not matter, so the first of the content will do; the test needs a
    // story dialog on top of the level.
    panel->ConfigureDialogPanel(ContentDatabase::Get()->Dialogs().allDialogs.front());
    ASSERT_TRUE(panel->IsDialogOpen());
    Press(Key::Escape);
    EXPECT_FALSE(Shown("LeaveDialog")) << "a leave dialog hidden under the story's";

    // A fresh level separates the second case from the first: no dialog stands in the way now, and
    // the level's result alone has to silence the keys.
    StartLevel();
    Game().CompleteLevel(false);
    Press(Key::Escape);
    // Enter is tried as well, since a leave dialog opened unseen by Escape would be confirmed by
    // it and take the player out of the level.
    Press(Key::Return);
    EXPECT_FALSE(Shown("LeaveDialog"));
    EXPECT_EQ(Scene(), "Level");
}

TEST_F(MenusTest, ARestartIsALostLevelThatStartsAfreshWhereTheDefeatLeavesThePlayer) {
    struct Case {
        GameMode mode;
        int level;          // the level restarted
        int startsAgainAt;  // the level the restart plays
        bool actLine;       // the dialog names the level the act starts again from
    };
    // Easy mode restarts the level itself, here 5. In the default story mode a defeat sends the
    // player back to the start of the act, level 3: restarting 3 stays on 3, restarting 5 plays 3,
    // and that is the one case in which the dialog has to announce it.
    const Case cases[] = {
        {GameMode::StoryEasy, 5, 5, false},
        {GameMode::Story, 3, 3, false},
        {GameMode::Story, 5, 3, true},
    };
    Preferences::SetString(prefs::kPlayerLanguage, "EN");
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        StartGame();
        Open(scenes::kMainMenu);
        if (c.mode == GameMode::Story)
            Game().SetGameModeToDefault();
        else
            Game().SetGameModeToEasy();
        LevelSO* level = Game().Story().FindLevel(c.level);
        ASSERT_NE(level, nullptr);
        // Opens the levels from 3 up to the one played, so that level 5 is available before the
        // restart and its loss can be seen afterwards.
        for (int id = 3; id <= c.level; ++id) Game().UnlockLevel(Game().Story().FindLevel(id));
        Game().SetHelpPanelWasAppeared(true);
        Game().StartStoryLevel(level);
        Open(scenes::kLevel);
        Frame();
        int loses = 0;
        auto& counter = world->CreateObject("LoseCounter").AddComponent<Probe>();
        EventManager::StartListening(events::kLevelCompleteWithLose, Ref<Component>(&counter),
                                     [&loses] { ++loses; });
        // What the abandoned network left on the virus.
        test::WoundVirusTo(Game(), 1);
        // The amount is a difference that brings the coin held to 40 above what the wallet stores:
        // with 100 stored and 10 held it is 100 + 40 - 10 = 130, making 140 held.
        Game().UpdateCryptoCurrencyCount(Game().GetCurrencyStorage() + 40 - Game().GetCurrentCurrencyVaule(),
                                         false);
        // Read after the update, so the dialog's "you keep ... of ..." and the final balance are
        // checked against the real numbers.
        const int held = Game().GetCurrentCurrencyVaule(), kept = Game().GetCurrencyStorage();
        // Leaves bonuses raised and lowered, so the checks for 0 after the restart have something
        // to undo.
        Game().InitializeInstaHack();
        Game().IncreaseBonusDamageValue();
        Game().IncreaseBonusDamageValue();
        Game().DecreaseBonusVirusPowerValue();

        Tap("RestartButton");
        ASSERT_TRUE(Shown("RestartDialog"));
        const std::string cost = TextIn("Cost");
        EXPECT_EQ(cost.rfind("A restart counts as a lost level.", 0), 0u) << cost;
        EXPECT_NE(cost.find("Coin that doesn't fit your wallet is gone: you keep " + std::to_string(kept) +
                            " of " + std::to_string(held) + "."),
                  std::string::npos)
            << cost;
        // Compares presence with `actLine`, so the sentence must appear in the third case and must
        // be missing in the other two.
        EXPECT_EQ(cost.find("The act starts again from «" + Game().Story().FindLevel(3)->title + "»") !=
                      std::string::npos,
                  c.actLine)
            << cost;
        Tap("RestartCancelButton");
        EXPECT_FALSE(Shown("RestartDialog"));
        EXPECT_EQ(loses, 0);

        // Noted after the cancelled attempt, so the single extra load belongs to the confirmed
        // restart.
        const uint64_t loads = Loads();
        Tap("RestartButton");
        // Enter confirms this dialog, unlike the one that erases the story, where it answers "No".
        Press(Key::Return);
        EXPECT_EQ(loses, 1);
        EXPECT_EQ(Loads(), loads + 1);
        EXPECT_EQ(Scene(), "Level");
        ASSERT_NE(Game().getCurrentLevel(), nullptr);
        EXPECT_EQ(Game().getCurrentLevel()->id, c.startsAgainAt);
        EXPECT_FALSE(Game().HasLevelResult());
        EXPECT_EQ(Game().GetCurrentVirusHealth(), Game().GetMaxVirusHealth());
        EXPECT_EQ(Game().GetBonusDamageValue(), 0);
        EXPECT_EQ(Game().GetBonusVirusPowerValue(), 0);
        EXPECT_EQ(Game().GetInstaHackValue(), 0);
        EXPECT_EQ(Game().GetCurrentCurrencyVaule(), kept) << "what doesn't fit the wallet is gone";
        // The restarted level stays available if the player begins on it again. For level 5 thrown
        // back to 3 the expected value is false: it has to be earned anew.
        EXPECT_EQ(level->isAvailable, c.startsAgainAt == c.level);
    }
}

TEST_F(MenusTest, ASurvivalRestartRecordsNothingAndStartsTheRaidAfresh) {
    Open(scenes::kMainMenu);
    Game().SetGameModeForRun(GameMode::Survival);
    Open(scenes::kLevel);
    Frame();
    const auto levelsBefore = Files::ReadText(folders.Data() / "levels_data.json");
    // The same reference is read again after the restart, so this test relies on the manager
    // object staying in place while its values are reset.
    SurvivalVirusManager& virus = *SurvivalVirusManager::instance;
    // Damage and loot give the restart something to clear; an untouched raid would pass the last
    // two checks anyway.
    virus.DealDamageToVirus(1, false);
    virus.UpdateVirusCurrencyStolenCount(30);
    Tap("RestartButton");  // no dialog: nothing is at stake
    EXPECT_EQ(Scene(), "Level");
    EXPECT_FALSE(Shown("RestartDialog"));
    EXPECT_FALSE(analytics.Saw("levelFinished"));
    EXPECT_EQ(Files::ReadText(folders.Data() / "levels_data.json"), levelsBefore);
    EXPECT_EQ(virus.GetCurrentVirusHealth(), virus.GetMaxVirusHealth());
    EXPECT_EQ(virus.GetCurrentCurrencyValue(), 0) << "the loot of the abandoned maze is gone";
}

TEST_F(MenusTest, TheHelpPanelAppearsOnAStoryPlayersFirstLevelUntilClosed) {
    Preferences::SetString(prefs::kPlayerLanguage, "EN");
    Open(scenes::kMainMenu);
    StartLevel(true);
    ASSERT_TRUE(Shown("LevelHelpPanel"));
    EXPECT_TRUE(Shown("HelpEN"));
    EXPECT_FALSE(Shown("HelpRU"));
    // The button exists and is named directly, but the open panel has to swallow the tap.
    Tap("LeaveButton");  // under the panel
    EXPECT_FALSE(Shown("LeaveDialog"));
    Tap("CloseHelpButton");
    EXPECT_FALSE(Shown("LevelHelpPanel"));
    EXPECT_TRUE(Game().GetHelpPanelWasAppeared());
    StartLevel();
    EXPECT_FALSE(Shown("LevelHelpPanel"));
}

TEST_F(MenusTest, RestartingTheStoryAsksFirstAndLeavesThePlayerOnTheSettingsScreen) {
    // The mode stands for progress, the language and volume for settings. All three are set, so
    // the end of the test can tell what was erased from what was kept.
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

    // Compared again after "Yes": the story is erased without loading the scene anew, and the note
    // appears on the screen already open.
    const uint64_t loads = Loads();
    Tap("RestartStoryButton");
    Tap("YesButton");
    EXPECT_EQ(Scene(), "Settings");
    EXPECT_EQ(Loads(), loads);
    EXPECT_FALSE(Shown("RestartStoryDialog"));
    EXPECT_TRUE(Shown("RestartedNote"));
    // The key must be gone, not set to some default, because a missing mode is what makes the
    // story button ask again.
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
    auto y = [this](const char* button) {
        return Named(button).GetComponent<UiRect>()->ScreenBox().center.y;
    };
    // The step from Settings to Exit is measured against the step from Story to Survival. A hidden
    // support button that still kept its place would make the two differ.
    EXPECT_FLOAT_EQ(y("ExitButton") - y("SettingsButton"), y("SurvivalButton") - y("StoryButton"))
        << "no gap";
    Open(scenes::kSettings);
    EXPECT_FALSE(Shown("DevblogButton"));
    EXPECT_TRUE(Preferences::HasKey(prefs::kStoreUrl));
    // The fallback "unset" is returned for a missing key, so getting an empty text proves that the
    // key is stored and empty.
    EXPECT_EQ(Preferences::GetString(prefs::kStoreUrl, "unset"), "");

    Preferences::SetString(prefs::kStoreUrl, "https://store.test/hexbreach");
    Preferences::SetString(prefs::kDevblogUrl, "https://blog.test/hexbreach");
    // Opened again after the addresses are stored, since the menu shown before was built without
    // them.
    Open(scenes::kMainMenu);
    Tap("SupportButton");
    Tap("RateButton");
    EXPECT_EQ(openedUrls, std::vector<std::string>{"https://store.test/hexbreach"});
    EXPECT_NE(TextIn("RateStatus").find("https://store.test/hexbreach"), std::string::npos)
        << TextIn("RateStatus");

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
        // The address is the same in both languages, so the word for the browser is what shows
        // that the message itself was translated.
        EXPECT_NE(said.find(std::string(language) == "RU" ? "браузер" : "browser"), std::string::npos)
            << said;
    }
    Open(scenes::kSettings);
    Tap("DevblogButton");
    // The fixture lists the address even with no browser available, so this checks what the button
    // tried to open, while the status text checks what the player is told.
    EXPECT_EQ(openedUrls.back(), "https://blog.test/hexbreach");
    EXPECT_NE(TextIn("DevblogStatus").find("https://blog.test/hexbreach"), std::string::npos);
}

TEST_F(MenusTest, TheSurvivalButtonEntersSurvivalMode) {
    Open(scenes::kMainMenu);
    Tap("SurvivalButton");
    EXPECT_EQ(Scene(), "SurvivalMap");
    // The mode is read from the running game, while the next check looks at the stored one:
    // entering survival changes the first and must not write 3 to the second.
    EXPECT_TRUE(Game().IsInSurvivalMode());
    EXPECT_NE(Preferences::GetInt(prefs::kGameMode), 3) << "survival is never the remembered mode";
}

TEST_F(MenusTest, TheSettingsSlidersSetAndStoreTheVolumesByTheirSteps) {
    Open(scenes::kSettings);
    const UiBox music = Named("MusicSlider").GetComponent<UiRect>()->ScreenBox();
    // One unit inside the edge, so the tap still lands on the slider while choosing its lowest
    // step, stored as -80.
    TapAt({music.Min().x + 1.0f, music.center.y});  // the left end: step 1, silence
    EXPECT_EQ(Named("MusicSlider").GetComponent<Slider>()->Value(), 1.0f);
    EXPECT_EQ(Preferences::GetFloat("MusicVolume"), -80.0f);
    const UiBox sound = Named("SoundSlider").GetComponent<UiRect>()->ScreenBox();
    // The same from the other side: step 10 is stored as 2.
    TapAt({sound.Max().x - 1.0f, sound.center.y});  // the right end: step 10
    EXPECT_EQ(Preferences::GetFloat("SoundVolume"), 2.0f);

    // Shown again from the stored values; a value off the table shows step 1.
    Preferences::SetFloat("SoundVolume", -4.5f);
    // The scene is built anew, so the sliders work back from volume to step: -80 gives step 1 for
    // the music, and -4.5 matches no step and falls to 1 as well.
    Open(scenes::kSettings);
    EXPECT_EQ(Named("MusicSlider").GetComponent<Slider>()->Value(), 1.0f);
    EXPECT_EQ(Named("SoundSlider").GetComponent<Slider>()->Value(), 1.0f);

    // The keyboard: Tab to the music bar, right arrow twice, a step each.
    Press(Key::Tab);
    // Compares object addresses, making sure the arrow keys below reach the music bar. From step
    // 1, two presses lead to step 3, stored as -10.
    ASSERT_EQ(world->GetInput().KeyFocus(), &Named("MusicSlider"));
    Press(Key::Right);
    Press(Key::Right);
    EXPECT_EQ(Preferences::GetFloat("MusicVolume"), -10.0f);  // step 3
}

TEST_F(MenusTest, EveryScreenCanBeLeftWithEscape) {
    // Pairs a screen with the one Escape must lead to. The two upgrade screens return to their own
    // maps, the rest to the main menu.
    const std::vector<std::pair<std::string_view, std::string_view>> cases = {
        {scenes::kSettings, "MainMenu"},     {scenes::kPromo, "MainMenu"},
        {scenes::kStoryModeMap, "MainMenu"}, {scenes::kSurvivalMap, "MainMenu"},
        {scenes::kUpgrades, "StoryModeMap"}, {scenes::kSurvivalUpgrades, "SurvivalMap"},
    };
    Open(scenes::kMainMenu);
    for (const auto& [scene, back] : cases) {
        // The loop after this is capped at 200 taps, so a dialog that refuses to close makes the
        // test fail instead of hanging it. The presenter is asked for anew on each pass and may be
        // null on a screen without one.
        Open(scene);
        // What opens with the screen (the map's welcome dialog) is read first.
        for (int i = 0; i < 200 && DialogPresenter::Current() && DialogPresenter::Current()->IsDialogOpen();
             ++i)
            Tap("DialogShade");
        // Pressed once the dialogs are gone, so the key is meant for the screen itself.
        Press(Key::Escape);
        EXPECT_EQ(Scene(), back) << scene;
    }
}

TEST_F(MenusTest, ExitAsksTheLoopToEnd) {
    Open(scenes::kMainMenu);
    // The request is state of the platform, not of a scene, so it is checked first: otherwise one
    // already pending would let the last check pass without the button.
    EXPECT_FALSE(Platform::QuitRequested());
    Tap("ExitButton");
    EXPECT_TRUE(Platform::QuitRequested());
}

}  // namespace
}  // namespace hb
