// Story progression on real save files: winning, losing in both difficulties, blocking
// levels for the run, the end of the story, dialogs and the story restart.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Events.h"
#include "core/GameManager.h"
#include "core/InterfaceSlot.h"
#include "core/LevelTally.h"
#include "core/StoryTestFixture.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "shell/AnalyticsManager.h"
#include "survival/SurvivalGameManager.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {
namespace {

using test::EntryOf;
using test::EventJournal;

// The four flags of a level, as a record or a saved entry holds them.
struct Flags {
    // The order of these members is the order of the values in FlagsOf and in the constants below.
    // All are bool, so a swapped pair would compile and silently change what the tests expect.
    bool isUnlocked;
    bool isAvailable;
    bool isComplete;
    bool blockedForThisRun;
    friend bool operator==(const Flags&, const Flags&) = default;
};

// Two overloads reduce a live record and a saved entry to the same type, so one expected value can
// be checked against both.
Flags FlagsOf(const LevelSO& l) {
    return {l.isUnlocked, l.isAvailable, l.isComplete, l.blockedForThisRun};
}
Flags FlagsOf(const LevelDTO& l) {
    return {l.isUnlocked, l.isAvailable, l.isComplete, l.blockedForThisRun};
}

// Lets the test library print the flags by name in a failure message; without it, it would fall
// back to the raw bytes.
std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << "{unlocked " << f.isUnlocked << ", available " << f.isAvailable << ", complete "
              << f.isComplete << ", blocked " << f.blockedForThisRun << "}";
}

constexpr Flags kDone{true, true, true, false};
constexpr Flags kReached{true, true, false, false};
constexpr Flags kLocked{false, false, false, false};
// What a normal defeat leaves on the first level of the lost act: available but no longer unlocked
// or complete. The default save gives level 0 the same flags.
constexpr Flags kOpenAgain{false, true, false, false};
// Complete and unlocked but not available, which is how easy mode closes the tutorial levels.
constexpr Flags kTutorialClosed{true, false, true, false};
constexpr Flags kBlocked{false, false, false, true};

// Tests start from a save on disk instead of a live state, because the GameManager takes its
// progress from the files when it is created. The journal listens to the win, lose and damage
// events alone, so currency or insta-hack events do not appear in its list.
class StoryProgressionTest : public ::testing::Test {
protected:
    test::TempFolders folders;
    test::StoryContent content;
    // Optional so that one test can start several games: each start replaces the world, while the
    // records and the save folders stay.
    std::optional<World> world;
    GameManager* gm = nullptr;
    EventJournal* journal = nullptr;
    LogCapture log;

    void SetUp() override { content.WriteDefaults(); }

    /// Saves a game in progress (levels edited from the authored state, the given player)
    /// and starts the managers on it, as the first scene's Loader would.
    void StartSavedGame(GameMode mode, const std::function<void(LevelDTO&)>& levels, int currency = 0,
                        const std::function<void(AbilitiesListDTO&)>& abilities = {}) {
        // The files have to be complete before the GameManager is created below. A failed
        // assertion in this helper leaves the helper only, not the calling test. An empty
        // abilities callback is checked before use, because calling an empty std::function throws.
        ASSERT_TRUE(PersistanceHelper::SaveLevelsToFile(content.LevelsFile(levels)));
        ASSERT_TRUE(PersistanceHelper::SaveDialogsToFile(content.DialogsFile()));
        AbilitiesListDTO abilitiesFile = content.AbilitiesFile();
        if (abilities) abilities(abilitiesFile);
        ASSERT_TRUE(PersistanceHelper::SaveAbilitiesToFile(abilitiesFile));
        PlayerInfoDTO player;
        player.currencyCount = currency;
        player.gameMode = static_cast<int>(mode);
        ASSERT_TRUE(PersistanceHelper::SavePlayerInfoToFile(player));

        // Destroys the previous world, with its GameManager and journal, before building the next.
        // A GameManager that finds an earlier one removes itself, so the old one must be gone.
        // Callbacks set on the old journal go with it and must be set again after each start.
        world.emplace();  // a fresh run of the game
        gm = world->Instantiate(content.GameManagerTemplate()).GetComponent<GameManager>();
        world->CreateObject("EventManager").AddComponent<EventManager>();
        world->CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
        journal = &world->CreateObject("journal").AddComponent<EventJournal>();
        journal->Listen(
            {events::kLevelCompleteWithWin, events::kLevelCompleteWithLose, events::kDealDamageToVirus});
        // The mode was given only through the player file, so this shows that the save was really
        // read.
        ASSERT_EQ(gm->GetGameMode(), mode);
    }

    // Checks the record in memory and the entry reread from disk, so a change that was applied but
    // not saved, or saved but not applied, fails. The saved list stays in a local variable because
    // the entry is a pointer obtained from it.
    void ExpectLevel(int id, Flags expected) {
        EXPECT_EQ(FlagsOf(content.Level(id)), expected) << "record of level " << id;
        const LevelsListDTO saved = test::ReadLevelsFile(folders);
        const LevelDTO* entry = EntryOf(saved, id);
        ASSERT_NE(entry, nullptr) << "saved entry of level " << id;
        EXPECT_EQ(FlagsOf(*entry), expected) << "saved entry of level " << id;
    }
};

// Act 1 and the tutorial done; act 2 reached up to `reachedUpTo`; level 5 blocked for the run.
std::function<void(LevelDTO&)> ReachedAct2UpTo(int reachedUpTo) {
    // The limit is captured by value, since the returned function outlives this call. Later rules
    // override earlier ones. For 12: levels 0 to 4 done, 5 blocked, 10 and 11 done, 12 reached, 20
    // locked. For 10: level 10 is merely reached, and 11 and 12 stay locked.
    return [reachedUpTo](LevelDTO& e) {
        Flags f = kLocked;
        if (e.id <= 4) f = kDone;
        if (e.id == 5) f = kBlocked;
        if (e.id >= 10 && e.id < reachedUpTo && e.id < 20) f = kDone;
        if (e.id == reachedUpTo) f = kReached;
        e.isUnlocked = f.isUnlocked;
        e.isAvailable = f.isAvailable;
        e.isComplete = f.isComplete;
        e.blockedForThisRun = f.blockedForThisRun;
    };
}

struct ActDefeatCase {
    int lostLevel;
    Flags level10, level11, level12;
};

// Both cases end alike: wherever in act 2 the defeat happens, level 10 loses its completion but
// can be played again, and the levels after it are locked. Act 1 and the block on level 5 are
// untouched.
TEST_F(StoryProgressionTest, NormalDefeatRelocksTheActAndReopensItsFirstLevel) {
    const ActDefeatCase cases[] = {
        {12, kOpenAgain, kLocked, kLocked},
        {10, kOpenAgain, kLocked, kLocked},
    };
    for (const ActDefeatCase& c : cases) {
        SCOPED_TRACE("losing level " + std::to_string(c.lostLevel));
        // A fresh save for each case, as the defeat before it has already relocked the act. It
        // also brings an empty journal, so one lose event is expected both times.
        StartSavedGame(GameMode::Story, ReachedAct2UpTo(c.lostLevel));
        gm->setCurrentLevel(&content.Level(c.lostLevel));
        gm->CompleteLevel(false);

        ExpectLevel(10, c.level10);
        ExpectLevel(11, c.level11);
        ExpectLevel(12, c.level12);
        for (int id : {0, 1, 2, 3, 4}) ExpectLevel(id, kDone);
        ExpectLevel(5, kBlocked);
        ExpectLevel(20, kLocked);
        EXPECT_EQ(journal->raised, (std::vector<std::string>{"LevelCompleteWithLose"}));
    }
}

TEST_F(StoryProgressionTest, NormalDefeatInTheTutorialLocksActOneWithoutReopeningIt) {
    // Levels 3 and 4 are opened in the save so that there is something to take away. After the
    // defeat even level 3 is fully locked, not opened again, while the tutorial levels 0 to 2 keep
    // their flags.
    StartSavedGame(GameMode::Story, [](LevelDTO& e) {
        if (e.id <= 4) e.isUnlocked = e.isAvailable = true;
    });
    gm->setCurrentLevel(&content.Level(1));
    gm->CompleteLevel(false);
    for (int id : {0, 1, 2}) ExpectLevel(id, kReached);
    for (int id : {3, 4, 5}) ExpectLevel(id, kLocked);
}

TEST_F(StoryProgressionTest, EasyWinOfTheLastTutorialLevelClosesTheTutorialBeforeTheWinIsAnnounced) {
    StartSavedGame(GameMode::StoryEasy, [](LevelDTO& e) {
        if (e.id <= 2) e.isUnlocked = e.isAvailable = true;
        if (e.id <= 1) e.isComplete = true;
    });
    std::vector<Flags> seenByTheResultScreen;
    // The callback runs while the event is being raised, so it captures the records in the middle
    // of CompleteLevel, as a listening screen would find them.
    journal->onEvent = [&](std::string_view name) {
        if (name != events::kLevelCompleteWithWin) return;
        for (int id : {0, 1, 2, 3}) seenByTheResultScreen.push_back(FlagsOf(content.Level(id)));
    };
    gm->setCurrentLevel(&content.Level(2));
    gm->CompleteLevel(true);

    // At the announcement level 2 is already complete and the tutorial closed, but level 3 is
    // still locked. Unlocking the next level is thus a later step, and a listener cannot rely on
    // it.
    EXPECT_EQ(seenByTheResultScreen,
              (std::vector<Flags>{kTutorialClosed, kTutorialClosed, kTutorialClosed, kLocked}));
    for (int id : {0, 1, 2}) ExpectLevel(id, kTutorialClosed);
    ExpectLevel(3, kReached);
}

TEST_F(StoryProgressionTest, EasyDefeatInTheTutorialOnlyRollsTheCurrencyBack) {
    const auto saved = [](LevelDTO& e) {
        if (e.id <= 1) e.isUnlocked = e.isAvailable = true;
    };
    StartSavedGame(GameMode::StoryEasy, saved, 30);
    gm->setCurrentLevel(&content.Level(1));
    gm->UpdateCryptoCurrencyCount(12, false);
    gm->CompleteLevel(false);
    for (int id : {0, 1}) ExpectLevel(id, kReached);
    for (int id : {2, 3, 4, 10}) ExpectLevel(id, kLocked);
    // The rollback covers the whole balance of 30 + 12 = 42, not just the 12 gained in this level,
    // because nothing can be stored without the upgrade.
    EXPECT_EQ(gm->GetCurrentCurrencyVaule(), 0);  // no storage upgrade: everything goes
}

TEST_F(StoryProgressionTest, EasyDefeatAfterTheTutorialClosesTheTutorialAgain) {
    StartSavedGame(GameMode::StoryEasy, [](LevelDTO& e) {
        if (e.id <= 3) e.isUnlocked = e.isAvailable = true;
    });
    gm->setCurrentLevel(&content.Level(3));
    gm->CompleteLevel(false);
    // The save did not mark these levels complete. Closing the tutorial sets completion as well as
    // removing availability, while the lost level 3 stays open for another try.
    for (int id : {0, 1, 2}) ExpectLevel(id, kTutorialClosed);
    ExpectLevel(3, kReached);
}

TEST_F(StoryProgressionTest, VictoryIsAnnouncedFirstThenStoredAndTheNextLevelsUnlocked) {
    StartSavedGame(GameMode::Story, ReachedAct2UpTo(12), 20);
    gm->setCurrentLevel(&content.Level(4));
    // The charges, the nullifier and the virus status belong to one level. They are set here so
    // that the checks after the win can show that its end clears them.
    gm->InitializeInstaHack();
    gm->InitializeCircumspectionShield();
    gm->SelectBlindNullifier();
    gm->HackingOrConnecting();
    // Not saved at this point: the 20 + 15 = 35 found in the file later was written by the win
    // itself.
    gm->UpdateCryptoCurrencyCount(15, false);
    gm->UnlockLevel(&content.Level(4));  // an act-1 level again: an act once reached stays reached
    ASSERT_EQ(gm->getAvailableAct(), 2);

    Flags seenLevel4{}, seenLevel10{};
    journal->onEvent = [&](std::string_view name) {
        if (name != events::kLevelCompleteWithWin) return;
        seenLevel4 = FlagsOf(content.Level(4));
        seenLevel10 = FlagsOf(content.Level(10));
    };
    // Changes the live records alone, after the save was loaded, so that completing level 4 and
    // unlocking level 10 become visible changes.
    content.Level(4).isComplete = false;  // replaying a level: the screen sees it as not yet won
    content.Level(10).isAvailable = content.Level(10).isUnlocked = false;
    gm->CompleteLevel(true);

    // Outside the closing of the easy tutorial, the win is announced before the level is marked
    // complete. A listener that needs the new progress has to wait until CompleteLevel returns.
    EXPECT_FALSE(seenLevel4.isComplete);
    EXPECT_FALSE(seenLevel10.isAvailable);
    ExpectLevel(4, kDone);
    EXPECT_TRUE(content.Level(10).isAvailable && content.Level(10).isUnlocked);
    EXPECT_EQ(gm->getAvailableAct(), 2);
    EXPECT_EQ(test::ReadPlayerFile(folders).currencyCount, 35);
    EXPECT_FALSE(gm->GetPlayerVirusStatus());
    EXPECT_EQ(gm->GetInstaHackValue(), 0);
    EXPECT_EQ(gm->GetCircumspectionShieldValue(), 0);
    EXPECT_FALSE(gm->GetIsBlindNullifierSelected());
    const Json report = test::LastReport(folders, "levelFinished");
    ASSERT_FALSE(report.is_null());
    // The level id is reported as a string and the result as a boolean; a numeric id would not
    // compare equal.
    EXPECT_EQ(report["parameters"], Json::parse(R"({"levelId":"4","withVictory":true})"));
}

TEST_F(StoryProgressionTest, WinningTheLastLevelFinishesTheStoryAfterTheWinIsAnnounced) {
    StartSavedGame(GameMode::Story, ReachedAct2UpTo(12));
    // Starts as true so that a callback that never runs makes the test fail instead of passing
    // unnoticed.
    bool finishedAsSeenByTheScreen = true;
    journal->onEvent = [&](std::string_view) { finishedAsSeenByTheScreen = gm->GetIsGameFinished(); };
    // Level 20 has no next level, and that is what makes a win there finish the story.
    gm->setCurrentLevel(&content.Level(20));
    gm->CompleteLevel(true);
    EXPECT_FALSE(finishedAsSeenByTheScreen);
    EXPECT_TRUE(gm->GetIsGameFinished());
    EXPECT_TRUE(log.Contains("Here should go game ending part", LogLevel::Info));

    gm->setCurrentLevel(&content.Level(12));  // a level with a next level clears it again
    gm->CompleteLevel(true);
    EXPECT_FALSE(gm->GetIsGameFinished());
}

TEST_F(StoryProgressionTest, AlwaysVictoryLevelLostByHealthCountsAsWonButIsReportedLost) {
    // Set on the record before the managers start, as authored content would be.
    content.Level(11).isAlwaysVictory = true;
    StartSavedGame(GameMode::Story, ReachedAct2UpTo(11));
    gm->setCurrentLevel(&content.Level(11));
    test::WoundVirusTo(*gm, 2);
    journal->raised.clear();
    // Health falls to exactly 0, which already ends the level. The listeners and the progress get
    // a win, while the report keeps the real outcome, so the two must not be taken from the same
    // value.
    gm->DealDamageToVirus(2, false);

    EXPECT_EQ(journal->raised, (std::vector<std::string>{"LevelCompleteWithWin", "dealDamageToVirus"}));
    EXPECT_TRUE(content.Level(11).isComplete);
    EXPECT_TRUE(content.Level(12).isAvailable);
    const Json report = test::LastReport(folders, "levelFinished");
    ASSERT_FALSE(report.is_null());
    EXPECT_EQ(report["parameters"], Json::parse(R"({"levelId":"11","withVictory":false})"));
}

TEST_F(StoryProgressionTest, DefeatKeepsOnlyTheStoredCurrency) {
    // Upgrade 7 (storage 100) is owned in this save.
    StartSavedGame(GameMode::Story, ReachedAct2UpTo(12), 50, [](AbilitiesListDTO& a) {
        for (AbilityDTO& e : a.allAbilities)
            if (e.id == 7) e.isPurchased = true;
    });
    ASSERT_EQ(gm->GetCurrencyStorage(), 100);
    gm->setCurrentLevel(&content.Level(12));
    // The balance reaches 150 and the defeat cuts it to the storage size of 100. Storage is an
    // upper limit on the whole balance, not an amount subtracted from it.
    gm->UpdateCryptoCurrencyCount(100, false);
    gm->CompleteLevel(false);
    EXPECT_EQ(test::ReadPlayerFile(folders).currencyCount, 100);
    EXPECT_EQ(gm->GetCurrentCurrencyVaule(), 100);
    EXPECT_EQ(gm->GetGameMode(), GameMode::Story);
    EXPECT_TRUE(log.Contains("rollback currency. Checking storage size: 100", LogLevel::Info));
}

TEST_F(StoryProgressionTest, StartingALevelBlocksLevelsForTheRunAndUnlockingDoesNotClearIt) {
    StartSavedGame(GameMode::Story, [](LevelDTO& e) {
        if (e.id <= 5) e.isUnlocked = e.isAvailable = true;
    });
    // More than a plain setter: choosing level 4 as the current level blocks level 5 at once, on
    // the record and in the file. It removes availability but leaves the unlocked flag set.
    gm->setCurrentLevel(&content.Level(4));
    ExpectLevel(5, {true, false, false, true});

    gm->UnlockLevel(&content.Level(5));
    // Unlocking makes the level available again but keeps the block, so code that decides whether
    // a level can be played in this run must look at both flags.
    ExpectLevel(5, {true, true, false, true});
    EXPECT_TRUE(log.Contains("unlocking level: 5", LogLevel::Info));
}

TEST_F(StoryProgressionTest, MarkingADialogShownRewritesOnlyItsEntry) {
    // An empty levels callback leaves the authored state unedited, as this test is about dialogs
    // alone.
    StartSavedGame(GameMode::Story, {});
    gm->MarkDialogAsShown(&content.Dialog(2));
    auto text = Files::ReadText(folders.Data() / PersistanceHelper::dialogsDataFileName);
    ASSERT_TRUE(text);
    auto saved = DialogsListDTO::CreateFromJSON(*text);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->allDialogs.size(), 2u);
    EXPECT_FALSE(saved->allDialogs[0].wasShowed);
    EXPECT_TRUE(saved->allDialogs[1].wasShowed);
    EXPECT_TRUE(content.Dialog(2).wasShowed);
}

TEST_F(StoryProgressionTest, InSurvivalModeTheLevelEndBelongsToTheSurvivalManager) {
    StartSavedGame(GameMode::Survival, ReachedAct2UpTo(12), 40);
    world->CreateObject("SurvivalGameManager").AddComponent<SurvivalGameManager>();
    auto& survivalVirus = world->CreateObject("SurvivalVirusManager").AddComponent<SurvivalVirusManager>();
    // Read before the level is chosen, so the comparison at the end covers both the choice and the
    // level end, down to the exact text of the file.
    const auto levelsBefore = Files::ReadText(folders.Data() / PersistanceHelper::levelsDataFileName);
    gm->setCurrentLevel(&content.Level(12));
    gm->UpdateCryptoCurrencyCount(10, false);
    gm->CompleteLevel(false);
    // The 10 coins go to the survival virus, and the story balance of 40 is neither raised by them
    // nor rolled back by the defeat.
    EXPECT_EQ(survivalVirus.GetCurrentCurrencyValue(), 10);
    EXPECT_EQ(gm->GetCurrentCurrencyVaule(), 40);
    EXPECT_TRUE(journal->raised.empty());
    EXPECT_EQ(Files::ReadText(folders.Data() / PersistanceHelper::levelsDataFileName), levelsBefore);
    EXPECT_EQ(test::ReadPlayerFile(folders).currencyCount, 40);
}

TEST_F(StoryProgressionTest, RestartGoesBackToTheDefaultsButKeepsTheAlertFlagAndLanguage) {
    StartSavedGame(GameMode::Story, ReachedAct2UpTo(12), 70);
    // Winning level 20 sets the finished flag, giving the restart something to clear. The flags,
    // language and currency set around it separate what is reset from what is kept.
    gm->setCurrentLevel(&content.Level(20));
    gm->CompleteLevel(true);
    ASSERT_TRUE(gm->GetIsGameFinished());
    for (const char* type : {"empty", "core", "systemAlert", "vampire"}) gm->SetNodeShown(type);
    gm->SetHelpPanelWasAppeared(true);
    gm->SetPlayerLanguage("RU");

    ASSERT_EQ(gm->getAvailableAct(), 2);
    gm->RestartStoryMode();

    EXPECT_FALSE(gm->GetIsGameFinished());
    EXPECT_EQ(gm->getAvailableAct(), 1) << "a story from scratch opens act 1 and its upgrades only";
    EXPECT_EQ(gm->getCurrentLevel(), &content.Level(20));  // kept: the map shows the reset records
    for (int id : {0, 3, 10, 12, 20}) EXPECT_EQ(FlagsOf(content.Level(id)), kLocked) << id;
    EXPECT_EQ(test::ReadLevelsFile(folders).allGameLevels.size(), content.levels.allGameLevels.size());
    // Record and file differ after a restart: the live record of level 0 is locked, while its
    // saved entry has the default's available flag. Code that runs before the next start sees the
    // locked records.
    EXPECT_EQ(FlagsOf(*EntryOf(test::ReadLevelsFile(folders), 0)), (Flags{false, true, false, false}));
    EXPECT_EQ(test::ReadPlayerFile(folders).currencyCount, 0);
    EXPECT_EQ(gm->GetCurrentCurrencyVaule(), 0);
    EXPECT_FALSE(gm->GetNodeShown("empty"));
    EXPECT_FALSE(gm->GetNodeShown("vampire"));
    EXPECT_FALSE(gm->GetHelpPanelWasAppeared());
    EXPECT_TRUE(gm->GetNodeShown("systemAlert"));
    EXPECT_EQ(Preferences::GetString("playerLanguage"), "RU");
    EXPECT_TRUE(log.Contains("Here we reset whole user data to default state", LogLevel::Info));
    EXPECT_FALSE(test::LastReport(folders, "progressReseted").is_null());
}

/// The running level's tally, as the level's own component would report it.
class FakeTally : public Component, public LevelTally {
public:
    bool alert = false;
    int placed = 0, hacked = 0;
    // Registering in Awake makes the component available through the LevelTally slot, so adding it
    // to the world is enough for the level end to find it.
    void Awake() override { InterfaceSlot<LevelTally>::Register(*this, *this); }
    bool AlertFired() const override { return alert; }
    int StashesPlaced() const override { return placed; }
    int StashesHacked() const override { return hacked; }
};

// A missing entry gives the default stars, which look the same as a level without stars.
LevelStars SavedStars(const test::TempFolders& folders, int id) {
    const LevelsListDTO saved = test::ReadLevelsFile(folders);
    const LevelDTO* e = EntryOf(saved, id);
    return e ? LevelStars{e->starWon, e->starNoAlert, e->starGoal} : LevelStars{};
}

// One level played again and again: each game's stars, the best kept in the record and the
// file, the new ones named for the result screen; defeats (an act relocked in normal
// difficulty included) and a story restart take none away.
TEST_F(StoryProgressionTest, StarsAreTheBestOfEveryAttemptAndOutliveDefeatsAndARestart) {
    content.Level(11).thirdStarGoal = "stashes";
    StartSavedGame(GameMode::Story, [](LevelDTO& e) {
        ReachedAct2UpTo(12)(e);
        // Star fields are separate from the four flags, so they are set after the shared progress
        // has been applied. The check below shows that the start copies them to the record.
        if (e.id == 10) e.starWon = e.starGoal = true;  // won before, loudly
    });
    ASSERT_EQ(content.Level(10).stars, (LevelStars{true, false, true}));
    FakeTally& tally = world->CreateObject("tally").AddComponent<FakeTally>();
    struct Game {
        const char* what;
        bool win, alert;
        int hacked;
        LevelStars earned, best;
    };
    // The stars are listed as won, no alert, goal. The best value is a union over the games:
    // {1,0,0}, then {1,1,0}, then {1,0,1} joined in gives {1,1,1}, though no single game earned
    // all three. The defeat earns none, even quiet and with both stashes hacked.
    const Game games[] = {
        {"a loud win leaving a stash", true, true, 1, {true, false, false}, {true, false, false}},
        {"a defeat, quiet, every stash", false, false, 2, {}, {true, false, false}},
        {"a quiet win leaving a stash", true, false, 1, {true, true, false}, {true, true, false}},
        {"a loud win with every stash", true, true, 2, {true, false, true}, {true, true, true}},
    };
    for (const Game& g : games) {
        SCOPED_TRACE(g.what);
        gm->StartStoryLevel(&content.Level(11));
        EXPECT_EQ(gm->LastLevelStars().levelId, -1) << "a new game has no stars yet";
        tally.alert = g.alert;
        tally.placed = 2;
        tally.hacked = g.hacked;
        // Copied before the level ends, because CompleteLevel merges the new stars into this
        // record. Comparing the earned stars with this value shows which are new.
        const LevelStars before = content.Level(11).stars;
        gm->CompleteLevel(g.win);
        EXPECT_EQ(gm->LastLevelStars().levelId, 11);
        EXPECT_EQ(gm->LastLevelStars().earned, g.earned);
        EXPECT_EQ(gm->LastLevelStars().before, before);
        EXPECT_EQ(content.Level(11).stars, g.best);
        EXPECT_EQ(SavedStars(folders, 11), g.best);
    }
    // The second game's defeat relocked act 2, and the wins of level 11 after it did not restore
    // level 10. Its stars stay because relocking changes the flags alone.
    EXPECT_EQ(FlagsOf(content.Level(10)), kOpenAgain) << "the defeat relocked the act";
    EXPECT_EQ(SavedStars(folders, 10), (LevelStars{true, false, true}));

    gm->RestartStoryMode();
    EXPECT_EQ(FlagsOf(content.Level(11)), kLocked);
    EXPECT_EQ(content.Level(11).stars, (LevelStars{true, true, true}));
    EXPECT_EQ(SavedStars(folders, 11), (LevelStars{true, true, true}));
    EXPECT_EQ(SavedStars(folders, 10), (LevelStars{true, false, true}));
}

TEST_F(StoryProgressionTest, TheHealthGoalReadsTheVirusAtTheEndAndAWinWithoutATallyEarnsOneStar) {
    StartSavedGame(GameMode::Story, ReachedAct2UpTo(12));
    ASSERT_EQ(ThirdStarGoalOf(content.Level(12)), ThirdStarGoal::Health) << "no stash in the fixture";
    gm->StartStoryLevel(&content.Level(12));
    gm->CompleteLevel(true);
    // Full health and no alert are not enough: without a tally neither the quiet star nor the
    // health goal is granted, and the win star remains.
    EXPECT_EQ(gm->LastLevelStars().earned, (LevelStars{true, false, false}));

    world->CreateObject("tally").AddComponent<FakeTally>();
    gm->StartStoryLevel(&content.Level(12));
    const int max = gm->GetMaxVirusHealth();
    // The goal needs strictly more than half. With a maximum of 6, a damage of 2 leaves 4 and
    // earns the star, while the 3 dealt in the next game leaves 3 and does not. The damage is
    // forced so that no insta-hack charge can absorb it.
    gm->DealDamageToVirus(max - (max / 2 + 1), true);  // just above half left
    gm->CompleteLevel(true);
    EXPECT_EQ(gm->LastLevelStars().earned, (LevelStars{true, true, true}));
    gm->StartStoryLevel(&content.Level(12));
    gm->DealDamageToVirus(max - max / 2, true);  // half or less left
    gm->CompleteLevel(true);
    EXPECT_EQ(gm->LastLevelStars().earned, (LevelStars{true, true, false}));
    // The best stars so far, not those of the latest attempt, and the weaker result does not lower
    // them.
    EXPECT_EQ(gm->LastLevelStars().before, (LevelStars{true, true, true}));
}

}  // namespace
}  // namespace hb

namespace hb {
namespace {

TEST_F(StoryProgressionTest, TheNetworkOfTheDayLeavesTheStoryAsItWas) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        StartSavedGame(GameMode::Story, ReachedAct2UpTo(12), 20);
        gm->setCurrentLevel(&content.Level(12));
        // Read after the story level was chosen, so whatever that choice writes is part of the
        // state to be preserved.
        const LevelsListDTO before = test::ReadLevelsFile(folders);
        std::vector<std::string_view> heard;
        // Set inside the loop because each start creates a new journal. It records whatever the
        // journal hears, so a second or different event would also fail the check.
        journal->onEvent = [&](std::string_view name) { heard.push_back(name); };

        gm->StartDailyLevel(&content.Level(4));  // as a story start, level 4 blocks level 5
        EXPECT_EQ(gm->getCurrentLevel(), &content.Level(4));
        EXPECT_EQ(gm->RestartTarget(), &content.Level(4)) << "a restart plays the same network again";
        gm->UpdateCryptoCurrencyCount(15, false);
        gm->CompleteLevel(won);

        EXPECT_EQ(heard, std::vector<std::string_view>{won ? events::kLevelCompleteWithWin
                                                           : events::kLevelCompleteWithLose})
            << "the result screen and the run's record hear the end";
        for (int id : {4, 5, 10, 11, 12}) {
            SCOPED_TRACE("level " + std::to_string(id));
            const LevelDTO* was = EntryOf(before, id);
            ASSERT_NE(was, nullptr);
            // Compares the record as well as the file with the state before the run. In the lost
            // case an ordinary defeat would have relocked act 2 and taken the completion of levels
            // 10 and 11.
            ExpectLevel(id, FlagsOf(*was));  // nothing completed, unlocked, blocked or locked again
        }
        // The balance was 35 during the run and is back at 20 when the level ends, even after a
        // win and before EndDailyRun is called.
        EXPECT_EQ(gm->GetCurrentCurrencyVaule(), 20) << "no coin kept";
        EXPECT_EQ(PersistanceHelper::ReadPlayerInfo(false).record->currencyCount, 20);
        // Ending the level does not end the daily run; this call does, and it puts the story's
        // level 12 back in place of level 4.
        gm->EndDailyRun();
        EXPECT_FALSE(gm->IsDailyRun());
        EXPECT_EQ(gm->getCurrentLevel(), &content.Level(12)) << "the story's own level again";
    }
}

}  // namespace
}  // namespace hb
