#pragma once
// GameManager: the story-mode game state, and the one door the screens and the level use
// to reach it. One long-lived instance (created by the scene Loader, survives scene loads).
// It is a facade over two parts it owns:
//
//   VirusState        health, power, complexity, the busy flag, the spider and vampire
//                     modifiers, the permanent bonuses, the currency and the charges
//   StoryProgression  the difficulty, the current and selected level, the act reached and
//                     the saved level, dialog and upgrade states with their rules
//
// and keeps the language and a few view settings itself. The parts are plain values; the
// facade adds what crosses them: the events, the player file, the level end and its
// hand-off to survival.
//
// Sections of GameManager.cpp: creation; game mode; virus values; currency and bonuses;
// active-ability charges; language and view settings; levels; level end; dialogs and
// first appearances; story restart.
//
// Files go through PersistanceHelper: the save files live in Files::PersistentDataPath(),
// their read-only defaults in Files::ResourcePath(), and the flags in Preferences. Point
// those two folders at a temporary place (then Preferences::Reload()) and a GameManager
// runs on real files of its own; the tests do exactly that.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/GameMode.h"
#include "core/LevelEndCause.h"
#include "core/StoryProgression.h"
#include "core/VirusState.h"
#include "engine/Component.h"
#include "engine/Guid.h"
#include "engine/Ref.h"
#include "persistence/LevelStars.h"
#include "persistence/PlayerInfoDTO.h"

namespace hb {

namespace prefs {
enum class FirstAppearance : uint8_t;  // core/PreferenceKeys.h
}

/// The story virus's fixed numbers, as the manager template sets them.
struct VirusTuning {
    int baseHealth = 6;
    /// The alert budget's share of the level's nodes, in per cent.
    int alertProximityPercentage = 60;
    /// Alert points added per complexity level.
    int alertPointsPerComplexity = 5;
    /// The steps one shield activation grants (content roles).
    int shieldCharges = 0;
    /// The strikes one insta-hack activation absorbs.
    int instaHackCharges = 2;
};

class GameManager : public Component {
public:
    /// The live game state, or empty before the first Loader ran.
    static Ref<GameManager> instance;

    /// The story's content and the template's numbers; set before Awake.
    void SetContent(const StoryContent& content);
    void SetTuning(const VirusTuning& tuning);
    const VirusTuning& Tuning() const;
    /// Read-only views of the two parts (the numbers behind every getter below).
    const VirusState& Virus() const;
    const StoryProgression& Story() const;

    /// Singleton rule, then (only for the instance) the creation steps: read the four
    /// save files, choose the current level, apply the saved state to the records, reset
    /// the per-level values, determine the language, recompute the virus. Raises no event.
    void Awake() override;

    // --- Game mode ---
    void SetGameModeToEasy();
    void SetGameModeToDefault();
    /// Nothing is stored: survival is never the remembered mode.
    void SetGameModeToSurvival();
    /// Sets the mode for this run without storing it (survival; a bot's story run).
    void SetGameModeForRun(GameMode mode);
    GameMode GetGameMode() const;
    /// Applies the stored "gameMode" preference when it is 1 or 2; anything else changes nothing.
    void SetGameModeFromStoredSettings();
    bool IsInSurvivalMode() const;
    bool IsInEasyMode() const;
    bool IsInDefaultMode() const;

    // --- Virus values ---
    /// Rebuilds health, power, complexity and currency storage from the purchased upgrades
    /// and the permanent bonuses; heals fully and clears the spider and vampire bonuses.
    void RecomputeVirusParams();
    int GetMaxVirusHealth() const;
    int GetCurrentVirusHealth() const;
    int GetMissedVirusHealth() const;
    /// Power with the vampire bonus, never below 1.
    int GetPlayerVirusPower() const;
    int GetPlayerVirusComplexity() const;
    int GetAlertProximityPercentage() const;
    int GetBonusDamageValue() const;
    int GetBonusVirusPowerValue() const;
    /// The alert budget of a level with `nodesCount` nodes (with the current story level's
    /// alertBudgetBonus and its act's share, persistence/AlertRule.h).
    int GetMaxCircumspectionPoints(int nodesCount) const;
    /// The disconnection countdown after the alarm: the budget's part of the level's act.
    int GetMaxDisconnectionPoints(int nodesCount) const;
    /// Suspicion of one hack step in the current story level's act (survival: act 1's).
    int GetHackCircumspectionRise() const;
    /// An insta-hack charge absorbs the damage unless it is forced (the core's). Health at 0
    /// or below ends the level lost before "dealDamageToVirus" is raised.
    void DealDamageToVirus(int damage, bool forceDamageToBeDone);
    void HealVirus(int heal);
    void HackingOrConnecting();
    void EndHackingOrConnecting();
    bool GetPlayerVirusStatus() const;
    void IncreaseBonusDamageValue();
    void DecreaseBonusDamageValue();
    void IncreaseBonusVirusPowerValue();
    void DecreaseBonusVirusPowerValue();

    // --- Currency and permanent bonuses ---
    /// In survival mode the value goes to the survival virus's stolen count instead.
    void UpdateCryptoCurrencyCount(int valueToAdd, bool shouldPersist);
    int GetCurrentCurrencyVaule() const;
    /// The currency a defeat leaves (from the wallet upgrades).
    int GetCurrencyStorage() const;
    PermanentBonuses GetPermanentBonuses() const;
    void UpdateBonusHealthCount(int bonusToAdd);
    void UpdateBonusPowerCount(int bonusToAdd);
    void UpdateBonusComplexityCount(int bonusToAdd);
    /// Saves the player record with the full currency, then recomputes the virus.
    void UpdatePlayerIndependentValues();
    /// Writes the player file; on a defeat the currency written is cut to the storage.
    /// Does not change `cryptoCurrencyTotalCount`.
    void UpdatePlayerInfo(bool onLose);
    /// Takes currency, the three bonuses and the mode from a player record (the save-file reader).
    void SetPlayerInfo(const PlayerInfoDTO& playerInfo);

    // --- Active-ability charges ---
    void InitializeCircumspectionShield();
    void DecrementCircumspectionShieldValue();
    int GetCircumspectionShieldValue() const;
    void InitializeInstaHack();
    void DecrementInstaHackValue();
    int GetInstaHackValue() const;
    void InitializeRuntimeRepair();
    void SelectBlindNullifier();
    void UnselectBlindNullifier();
    bool GetIsBlindNullifierSelected() const;
    /// Full health, virus not busy, nullifier not selected.
    void ResetLevelData();

    // --- Language and view settings ---
    /// The stored "playerLanguage", or "RU"/"EN" from the device when none is stored; a
    /// run language (SetRunLanguage) wins over both.
    void DetermineSystemLanguage();
    /// A language for this run only (the --lang option), nothing stored: it holds until the
    /// player chooses a language. Empty: none. Set it before the first scene loads.
    static void SetRunLanguage(std::string_view language);
    void SetPlayerLanguage(std::string_view selectedLanguage);
    /// "EN" or "RU".
    const std::string& GetPlayerLanguage() const;
    bool ShouldShowRussianTexts() const;
    void SetScaleCoef(float scale);
    float GetScaleCoeff() const;
    void SetLastClickedNode(const Guid& node);
    Guid GetLastClickedNode() const;
    bool GetShouldAnimateNodes() const;

    // --- Levels ---
    /// Makes `levelStarted` current and closes the levels it blocks for this run.
    void setCurrentLevel(LevelSO* levelStarted);
    LevelSO* getCurrentLevel() const;
    int getAvailableAct() const;
    bool GetIsGameFinished() const;
    /// The ids of the story records the rules name (content roles).
    const StoryIds& GetStoryIds() const;
    void SetSelectedLevel(LevelSO* level);
    LevelSO* GetSelectedLevel() const;
    /// End of a level (story, or handed to the survival manager in survival mode). A level
    /// ends once: a call after the running level already has a result is refused. `cause`
    /// is kept for the result screen (LastLevelEndCause).
    void CompleteLevel(bool isVictory, LevelEndCause cause = LevelEndCause::Unknown);
    /// How the running level ended: the cause noted in this scene, else Unknown.
    LevelEndCause LastLevelEndCause() const;
    /// The stars of the story level that ended last: what that game earned, and what the
    /// level had before it (the new ones are earned.Without(before)). Cleared when a level
    /// is made current.
    struct StarsOfLastGame {
        int levelId = -1;  ///< -1: no story level has ended since one was made current
        LevelStars earned;
        LevelStars before;
    };
    const StarsOfLastGame& LastLevelStars() const { return lastStars_; }
    /// Notes how the running level ends, for an end that goes straight to the survival run
    /// (CompleteLevel notes its own cause).
    void NoteLevelEndCause(LevelEndCause cause);
    /// Starts `level` as the story map's Connect does: it becomes current (closing the
    /// levels it blocks), it has no result yet, the virus is rebuilt (full health, no spider
    /// or vampire bonus) and no ability has charges.
    void StartStoryLevel(LevelSO* level);

    // ---- the network of the day ----
    /// Starts `level` as the network of the day: a story level played with the virus the
    /// story gives, outside the story. Until EndDailyRun nothing of the story changes: no
    /// level is blocked, completed, unlocked or locked again, and the level's coin is not
    /// kept (a win or a defeat alike leaves the saved wallet as it was).
    void StartDailyLevel(LevelSO* level);
    /// Back to the story: the level current before the network of the day is again.
    void EndDailyRun();
    bool IsDailyRun() const { return dailyRun_; }
    /// The story level the level's Restart would start: the current level, or in normal
    /// difficulty the act's first level when the defeat a restart counts as locks the
    /// current one (a level of the act past its first).
    LevelSO* RestartTarget() const;
    /// The level's Restart. Story: a defeat, as leaving is (currency cut to the wallet, the
    /// act locked again in normal difficulty), then StartStoryLevel(RestartTarget()).
    /// Survival: a fresh raid on the same network, nothing recorded (the survival run's own
    /// restart). The caller loads the level scene.
    void RestartLevel();
    /// Records that the running level has a result; false when it already had one. The
    /// record lasts until a level is made current or another scene is loaded.
    bool TryRecordLevelResult();
    /// The running level has a result: nothing may change it any more.
    bool HasLevelResult() const;
    void UnlockLevel(LevelSO* levelToUnlock);
    void BlockLevelsIfNeeded();
    void PersistCompletedLevel();
    void UnlockNextLevels();
    void RollbackPlayerCurrencyOnLose();
    void PersistPlayerCurrencyOnVictory();
    /// Rereads levels, dialogs, abilities and the player file, in that order.
    void ReadPersistedInfo();
    void MarkTutorialLevelsAsLocked(bool initialLock);
    void MarkAllLevelsAsLocked();
    /// The story from scratch: default save files, records and first-appearance flags reset.
    void RestartStoryMode();
    /// Applies the saved level, dialog and upgrade states to the records.
    void UpdateSOWithUsersData();
    /// When no current level is set: the last available record in list order, else the default.
    void SetDefaultCurrentLevel();

    void SetLevelsList(const LevelsListDTO& levels);
    LevelsListDTO& GetLevelsList();
    const LevelsListDTO& GetLevelsList() const;
    LevelsListSO* GetLevelsListSO() const;
    AbilitiesListSO* GetAbilitiesListSO() const;
    DialogsListSO* GetDialogsListSO() const;
    void SetAllDialogs(const DialogsListDTO& dialogs);
    DialogsListDTO& GetAllDialogs();
    const DialogsListDTO& GetAllDialogs() const;
    AbilitiesListDTO& GetAllAbilities();
    const AbilitiesListDTO& GetAllAbilities() const;
    void SetAllAbilities(const AbilitiesListDTO& abilities);
    AbilitiesListSO* GetAllAbilitiesSO() const;

    // --- Dialogs and first appearances ---
    void MarkDialogAsShown(DialogSO* dialogSO);
    /// A dialog read to its end: marked shown, its levels unlocked in list order, its reward
    /// paid: currency (0 pays nothing, written at once) or a permanent bonus (saved with the
    /// player, then the virus is recomputed).
    void FinishDialog(DialogSO& dialog);
    /// The first-appearance flags (prefs::kNodeShownKeys).
    void SetNodeShown(prefs::FirstAppearance kind);
    bool GetNodeShown(prefs::FirstAppearance kind) const;
    /// The same by the stored type strings: "empty", "resource", "security", "vulnareability",
    /// "core", "systemAlert", "spider", "vampire" (case-sensitive); any other does nothing.
    void SetNodeShown(std::string_view type);
    bool GetNodeShown(std::string_view type) const;
    void SetHelpPanelWasAppeared(bool wasAppeared);
    bool GetHelpPanelWasAppeared() const;

private:
    VirusState virus_;
    VirusTuning tuning_;
    StoryProgression story_;
    std::string playerLanguage_ = "EN";  ///< "EN" or "RU"
    float scaleCoeff_ = 1.0f;
    Guid lastClickedNode_;
    bool shouldAnimateNodes_ = true;
    /// The stars of the current level's game as it ends (the running level's tally).
    LevelStars StarsOfEndingGame(bool isVictory) const;

    LevelEndCause lastEndCause_ = LevelEndCause::Unknown;
    StarsOfLastGame lastStars_;
    uint64_t lastEndCauseSceneLoad_ = 0;  ///< as levelResultSceneLoad_, for the cause
    /// The scene load in which the running level got its result; 0: none yet.
    uint64_t levelResultSceneLoad_ = 0;
    bool dailyRun_ = false;
    LevelSO* levelBeforeDaily_ = nullptr;
};

}  // namespace hb
