/*
 * Keeps the player's story state and virus values in one object that survives scene loads, and
 * ties them to the save files, the preferences and the event bus. Most calls go on to virus_ or
 * story_, and many then raise an event or write the player record. A level runs from
 * StartStoryLevel or StartDailyLevel to CompleteLevel, which accepts one result per start and
 * scene and then raises the win or lose event. In survival mode, currency changes, restarts and
 * level ends are passed to whatever object fills the matching InterfaceSlot. Changed upgrades or
 * permanent bonuses reach the virus only through RecomputeVirusParams.
 */
#include "core/GameManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/InterfaceSlot.h"
#include "core/LevelTally.h"
#include "core/PreferenceKeys.h"
#include "core/SingletonRule.h"
#include "core/StoryAnalytics.h"
#include "core/SurvivalHandoff.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/platform/Platform.h"
#include "persistence/AbilitiesListSO.h"
#include "persistence/AbilitySO.h"
#include "persistence/AlertRule.h"
#include "persistence/DialogSO.h"
#include "persistence/LevelSO.h"
#include "persistence/PersistanceHelper.h"

namespace hb {

namespace {

// The bonuses of the purchased story upgrades, summed once per recompute.
struct UpgradeBonuses {
    int health = 0;
    int power = 0;
    int complexity = 0;
    int currencyStorage = 0;
};

// Adds up the four bonuses over the purchased entries. A null list gives all zeros and null
// entries are skipped, so incomplete content still yields usable stats. With purchased health
// bonuses of 5 and 10 and an unpurchased one of 20, health comes to 15.
UpgradeBonuses SumPurchasedUpgrades(const AbilitiesListSO* abilities) {
    UpgradeBonuses sum;
    if (!abilities) return sum;
    for (const AbilitySO* a : abilities->allAbilities) {
        if (!a || !a->isPurchased) continue;
        sum.health += a->healthBonus;
        sum.power += a->powerBonus;
        sum.complexity += a->complexityBonus;
        sum.currencyStorage += a->currencyStorageBonus;
    }
    return sum;
}

}  // namespace

Ref<GameManager> GameManager::instance;

void GameManager::SetContent(const StoryContent& content) {
    story_.SetContent(content);
}
// Stores the values without applying them. The alert getters use the new tuning at once, but
// baseHealth counts from the next RecomputeVirusParams, and the shield and insta-hack charges from
// the next activation.
void GameManager::SetTuning(const VirusTuning& tuning) {
    tuning_ = tuning;
}
const VirusTuning& GameManager::Tuning() const {
    return tuning_;
}
const VirusState& GameManager::Virus() const {
    return virus_;
}
const StoryProgression& GameManager::Story() const {
    return story_;
}

// ---------------------------------------------------------------- creation

void GameManager::Awake() {
    // A manager that does not get the claim stops here, before it reads files or builds any state
    // of its own.
    if (!ClaimInstance(instance, *this, SceneLifetime::SurvivesSceneLoads)) return;
    // Nothing here may raise an event: the bus is created after this manager.
    ReadPersistedInfo();
    SetDefaultCurrentLevel();
    UpdateSOWithUsersData();
    story_.RefreshActReached();
    ResetLevelData();
    DetermineSystemLanguage();
    // Has to come after ReadPersistedInfo and UpdateSOWithUsersData: the sum reads the permanent
    // bonuses loaded from the player record and the purchase flags on the ability assets.
    RecomputeVirusParams();
}

// ---------------------------------------------------------------- game mode

void GameManager::SetGameModeToEasy() {
    // The mode goes to two places, the kGameMode preference and the player record. story_ must be
    // set first, because UpdatePlayerInfo takes the mode for the record from there.
    story_.SetMode(GameMode::StoryEasy);
    Preferences::SetInt(prefs::kGameMode, static_cast<int>(GameMode::StoryEasy));
    UpdatePlayerInfo(false);
    Log::Info("SetGameModeToEasy called");
}

void GameManager::SetGameModeToDefault() {
    story_.SetMode(GameMode::Story);
    Preferences::SetInt(prefs::kGameMode, static_cast<int>(GameMode::Story));
    UpdatePlayerInfo(false);
    Log::Info("SetGameModeToDefault called");
}

// Changes the mode in memory only. Unlike the two story setters, it leaves the kGameMode
// preference alone, so SetGameModeFromStoredSettings can still bring back the story mode chosen
// last.
void GameManager::SetGameModeToSurvival() {
    SetGameModeForRun(GameMode::Survival);
}
void GameManager::SetGameModeForRun(GameMode mode) {
    story_.SetMode(mode);
}
GameMode GameManager::GetGameMode() const {
    return story_.Mode();
}

// Goes through the public setters, so restoring a mode also writes the preference and the player
// record again. A stored value that is neither story mode leaves the current mode as it is.
void GameManager::SetGameModeFromStoredSettings() {
    switch (static_cast<GameMode>(Preferences::GetInt(prefs::kGameMode, 0))) {
        case GameMode::StoryEasy:
            SetGameModeToEasy();
            break;
        case GameMode::Story:
            SetGameModeToDefault();
            break;
        default:
            break;
    }
}

bool GameManager::IsInSurvivalMode() const {
    return story_.Mode() == GameMode::Survival;
}
bool GameManager::IsInEasyMode() const {
    return story_.Mode() == GameMode::StoryEasy;
}
bool GameManager::IsInDefaultMode() const {
    return story_.Mode() == GameMode::Story;
}

// ---------------------------------------------------------------- virus values

void GameManager::RecomputeVirusParams() {
    // Builds the stats from scratch instead of adding to the old ones, so repeated calls do not
    // pile up bonuses. Power starts at 2 and complexity at 1: with upgrade power 3 and a permanent
    // bonus of 1, power is 3 + 1 + 2 = 6. Currency storage comes from upgrades alone. The damage
    // modifier is cleared as well, so calling this in the middle of a level drops it.
    Log::Info("Recompute");
    const UpgradeBonuses upgrades = SumPurchasedUpgrades(story_.Content().abilities);
    const PermanentBonuses& bonuses = virus_.Bonuses();
    virus_.Rebuild({.maxHealth = upgrades.health + tuning_.baseHealth + bonuses.health,
                    .power = upgrades.power + bonuses.power + 2,
                    .complexity = upgrades.complexity + bonuses.complexity + 1});
    virus_.SetCurrencyStorage(upgrades.currencyStorage);
    virus_.ClearDamageModifier();
}

int GameManager::GetMaxVirusHealth() const {
    return virus_.MaxHealth();
}
int GameManager::GetCurrentVirusHealth() const {
    return virus_.Health();
}
int GameManager::GetMissedVirusHealth() const {
    return virus_.MissedHealth();
}
int GameManager::GetPlayerVirusPower() const {
    return virus_.Power();
}
int GameManager::GetPlayerVirusComplexity() const {
    return virus_.Complexity();
}
int GameManager::GetAlertProximityPercentage() const {
    return tuning_.alertProximityPercentage;
}
int GameManager::GetBonusDamageValue() const {
    return virus_.DamageModifier();
}
int GameManager::GetBonusVirusPowerValue() const {
    return virus_.PowerModifier();
}

int GameManager::GetMaxCircumspectionPoints(int nodesCount) const {
    // The one place the scene asks for the alert budget (the level's alert and disconnection).
    const LevelSO* level = IsInSurvivalMode() ? nullptr : story_.CurrentLevel();
    // Survival has no story level here, so the budget is worked out with no level bonus and the
    // rules of act 1. The same fallback applies when no current level is set.
    return alert_rule::Budget(tuning_.alertProximityPercentage, nodesCount, virus_.Complexity(),
                              tuning_.alertPointsPerComplexity, level ? level->alertBudgetBonus : 0,
                              level ? level->actId : 1);
}

// Uses the same act fallback as GetMaxCircumspectionPoints, so the rise per hack and the budget it
// counts against follow the rules of the same act.
int GameManager::GetHackCircumspectionRise() const {
    const LevelSO* level = IsInSurvivalMode() ? nullptr : story_.CurrentLevel();
    return alert_rule::HackRise(level ? level->actId : 1);
}

// The countdown is derived from the full alert budget, so whatever changes that budget (node
// count, complexity, level bonus) can change the countdown too.
int GameManager::GetMaxDisconnectionPoints(int nodesCount) const {
    const LevelSO* level = IsInSurvivalMode() ? nullptr : story_.CurrentLevel();
    return alert_rule::Countdown(GetMaxCircumspectionPoints(nodesCount), level ? level->actId : 1);
}

// Insta-hack gets the first say. If it absorbs the hit, listeners hear only the insta-hack event
// and no damage is dealt; forceDamageToBeDone is handed to that check. Otherwise, a hit for which
// TakeDamage returns true ends the level as a defeat, and the damage event follows once
// CompleteLevel has returned.
void GameManager::DealDamageToVirus(int damage, bool forceDamageToBeDone) {
    if (virus_.AbsorbWithInstaHack(forceDamageToBeDone)) {
        EventManager::TriggerEvent(events::kInstaHackValueDecreased);
        return;
    }
    if (virus_.TakeDamage(damage)) CompleteLevel(false, LevelEndCause::VirusDestroyed);
    EventManager::TriggerEvent(events::kDealDamageToVirus);
}

void GameManager::HealVirus(int heal) {
    virus_.Heal(heal);
    EventManager::TriggerEvent(events::kHealVirus);
}

// Marks the virus as busy until EndHackingOrConnecting. Starting a level clears the mark, and so
// does ending one outside survival, so an action cut short by the level's end does not carry over
// into the next level.
void GameManager::HackingOrConnecting() {
    virus_.SetBusy(true);
}
void GameManager::EndHackingOrConnecting() {
    virus_.SetBusy(false);
}
bool GameManager::GetPlayerVirusStatus() const {
    return virus_.IsBusy();
}
void GameManager::IncreaseBonusDamageValue() {
    virus_.AdjustDamageModifier(+1);
}
void GameManager::DecreaseBonusDamageValue() {
    virus_.AdjustDamageModifier(-1);
}

void GameManager::IncreaseBonusVirusPowerValue() {
    virus_.AdjustPowerModifier(+1);
    Log::Trace("IncreaseBonusVirusPowerValue: " + std::to_string(virus_.PowerModifier()));
}

void GameManager::DecreaseBonusVirusPowerValue() {
    virus_.AdjustPowerModifier(-1);
    Log::Trace("DecreaseBonusVirusPowerValue: " + std::to_string(virus_.PowerModifier()));
}

// ---------------------------------------------------------------- currency and bonuses

void GameManager::UpdateCryptoCurrencyCount(int valueToAdd, bool shouldPersist) {
    // In survival the amount goes to the survival virus and the method returns: no currency event
    // is raised here, shouldPersist is not used, and the story wallet stays untouched.
    if (IsInSurvivalMode()) {
        if (SurvivalCurrency* survival = InterfaceSlot<SurvivalCurrency>::Current())
            survival->UpdateVirusCurrencyStolenCount(valueToAdd);
        else
            Log::Error("UpdateCryptoCurrencyCount: no survival virus in survival mode");
        return;
    }
    virus_.AddCurrency(valueToAdd);
    EventManager::TriggerEvent(events::kCurrencyCountChanged);
    if (shouldPersist) UpdatePlayerInfo(false);
}

int GameManager::GetCurrentCurrencyVaule() const {
    return virus_.Currency();
}
int GameManager::GetCurrencyStorage() const {
    return virus_.CurrencyStorage();
}
PermanentBonuses GameManager::GetPermanentBonuses() const {
    return virus_.Bonuses();
}

// Permanent bonuses are saved and applied at once through UpdatePlayerIndependentValues. Only the
// named field carries a value; the other two are added at their defaults. The power and complexity
// versions work the same way.
void GameManager::UpdateBonusHealthCount(int bonusToAdd) {
    virus_.AddBonuses({.health = bonusToAdd});
    UpdatePlayerIndependentValues();
}

void GameManager::UpdateBonusPowerCount(int bonusToAdd) {
    virus_.AddBonuses({.power = bonusToAdd});
    UpdatePlayerIndependentValues();
}

void GameManager::UpdateBonusComplexityCount(int bonusToAdd) {
    virus_.AddBonuses({.complexity = bonusToAdd});
    UpdatePlayerIndependentValues();
}

// The save keeps the bonus across sessions and the recompute brings it into the current stats.
// Without the recompute, the player would not see the bonus until the next level start.
void GameManager::UpdatePlayerIndependentValues() {
    UpdatePlayerInfo(false);
    RecomputeVirusParams();
}

// Writes a complete player record each time, so a field left unset here would replace the saved
// value with its default. With onLose, the file gets the amount kept on defeat while the currency
// in memory stays the same; RollbackPlayerCurrencyOnLose rereads the file to bring the two
// together.
void GameManager::UpdatePlayerInfo(bool onLose) {
    PlayerInfoDTO record;
    const PermanentBonuses& bonuses = virus_.Bonuses();
    record.currencyCount = onLose ? virus_.CurrencyKeptOnDefeat() : virus_.Currency();
    record.independentHealthBonus = bonuses.health;
    record.independentPowerBonus = bonuses.power;
    record.independentComplexityBonus = bonuses.complexity;
    record.gameMode = static_cast<int>(story_.Mode());
    PersistanceHelper::SavePlayerInfoToFile(record);
}

// Loads a record into memory without saving it or raising an event, which lets Awake use it before
// the event bus exists. The bonuses take effect in the virus stats at the next
// RecomputeVirusParams.
void GameManager::SetPlayerInfo(const PlayerInfoDTO& playerInfo) {
    virus_.SetCurrency(playerInfo.currencyCount);
    virus_.SetBonuses({.health = playerInfo.independentHealthBonus,
                       .power = playerInfo.independentPowerBonus,
                       .complexity = playerInfo.independentComplexityBonus});
    story_.SetMode(static_cast<GameMode>(playerInfo.gameMode));
    // A mode number without a name is logged as the number itself, so an unexpected value in the
    // record still shows up in the log.
    const std::string_view name = GameModeName(story_.Mode());
    Log::Info("mode: " + (name.empty() ? std::to_string(playerInfo.gameMode) : std::string(name)));
}

// ---------------------------------------------------------------- active-ability charges

void GameManager::InitializeCircumspectionShield() {
    // Activation raises the same event as spending a charge. Listeners should therefore read
    // GetCircumspectionShieldValue rather than subtract one for each event. InitializeInstaHack
    // follows the same pattern.
    virus_.ActivateShield(tuning_.shieldCharges);
    Log::Info("InitializeCircumspectionShield: " + std::to_string(virus_.ShieldCharges()));
    EventManager::TriggerEvent(events::kCircumspectionShieldDecreased);
}

void GameManager::DecrementCircumspectionShieldValue() {
    virus_.SpendShieldCharge();
    EventManager::TriggerEvent(events::kCircumspectionShieldDecreased);
}

int GameManager::GetCircumspectionShieldValue() const {
    return virus_.ShieldCharges();
}

void GameManager::InitializeInstaHack() {
    virus_.ActivateInstaHack(tuning_.instaHackCharges);
    Log::Info("InstaHackAbilityWasInitialize: " + std::to_string(virus_.InstaHackCharges()));
    EventManager::TriggerEvent(events::kInstaHackValueDecreased);
}

void GameManager::DecrementInstaHackValue() {
    virus_.SpendInstaHackCharge();
    EventManager::TriggerEvent(events::kInstaHackValueDecreased);
}

int GameManager::GetInstaHackValue() const {
    return virus_.InstaHackCharges();
}

// Takes effect at once and leaves no charges to count, so listeners get the ordinary heal event.
void GameManager::InitializeRuntimeRepair() {
    virus_.HealFully();
    EventManager::TriggerEvent(events::kHealVirus);
}

void GameManager::SelectBlindNullifier() {
    virus_.SelectNullifier(true);
}
void GameManager::UnselectBlindNullifier() {
    virus_.SelectNullifier(false);
}
bool GameManager::GetIsBlindNullifierSelected() const {
    return virus_.IsNullifierSelected();
}
void GameManager::ResetLevelData() {
    virus_.ResetForLevel();
}

// ---------------------------------------------------------------- language and view settings

namespace {
// A language for this run only, kept outside the object and never written to the preferences.
// Being a function-local static, it is created on first use, whatever the order in which other
// globals are initialized.
std::string& RunLanguage() {
    static std::string language;
    return language;
}
}  // namespace

// Does not change playerLanguage_ by itself; the value is picked up the next time
// DetermineSystemLanguage runs. Set it before Awake to have it in force from the start.
void GameManager::SetRunLanguage(std::string_view language) {
    RunLanguage() = std::string(language);
}

// The first source with a value wins: the run language, then the saved choice, then the platform.
// The platform's answer is not saved, so a player who has never chosen follows the system language
// again on the next start.
void GameManager::DetermineSystemLanguage() {
    if (!RunLanguage().empty()) {
        playerLanguage_ = RunLanguage();
        return;
    }
    playerLanguage_ = Preferences::GetString(prefs::kPlayerLanguage, "");
    if (playerLanguage_.empty()) playerLanguage_ = Platform::SystemLanguageIsRussian() ? "RU" : "EN";
}

// The preference must be written and the run language cleared before DetermineSystemLanguage,
// which reads both and would otherwise put the old language back. An empty selection therefore
// ends up as the platform's language.
void GameManager::SetPlayerLanguage(std::string_view selectedLanguage) {
    playerLanguage_ = std::string(selectedLanguage);
    Preferences::SetString(prefs::kPlayerLanguage, selectedLanguage);
    RunLanguage().clear();  // the player's own choice ends a run language
    DetermineSystemLanguage();
}

const std::string& GameManager::GetPlayerLanguage() const {
    return playerLanguage_;
}
bool GameManager::ShouldShowRussianTexts() const {
    return playerLanguage_ == "RU";
}
void GameManager::SetScaleCoef(float scale) {
    scaleCoeff_ = scale;
}
float GameManager::GetScaleCoeff() const {
    return scaleCoeff_;
}
void GameManager::SetLastClickedNode(const Guid& node) {
    lastClickedNode_ = node;
}
Guid GameManager::GetLastClickedNode() const {
    return lastClickedNode_;
}
bool GameManager::GetShouldAnimateNodes() const {
    return shouldAnimateNodes_;
}

// ---------------------------------------------------------------- levels

void GameManager::setCurrentLevel(LevelSO* levelStarted) {
    // Clears the result and stars of the previous game, so a level started again without a scene
    // load can record a new result.
    levelResultSceneLoad_ = 0;
    lastStars_ = {};
    story_.SetCurrentLevel(levelStarted);
}

LevelSO* GameManager::getCurrentLevel() const {
    return story_.CurrentLevel();
}
int GameManager::getAvailableAct() const {
    return story_.AvailableAct();
}
bool GameManager::GetIsGameFinished() const {
    return story_.IsGameFinished();
}
const StoryIds& GameManager::GetStoryIds() const {
    return story_.Ids();
}

// The level is stored before the event, so a listener can fetch it with GetSelectedLevel.
void GameManager::SetSelectedLevel(LevelSO* level) {
    story_.SetSelectedLevel(level);
    EventManager::TriggerEvent(events::kLevelOnMapSelected);
}

LevelSO* GameManager::GetSelectedLevel() const {
    return story_.SelectedLevel();
}
void GameManager::UnlockLevel(LevelSO* levelToUnlock) {
    story_.UnlockLevel(levelToUnlock);
}
void GameManager::BlockLevelsIfNeeded() {
    story_.BlockLevelsIfNeeded();
}
void GameManager::SetDefaultCurrentLevel() {
    story_.SetDefaultCurrentLevel();
}

// ---------------------------------------------------------------- level end

bool GameManager::TryRecordLevelResult() {
    // The check and the mark belong together: the first caller gets true, and later callers get
    // false until a level start clears the mark or a new scene loads. At load count 3 the mark is
    // 4; after the next load HasLevelResult compares it with 5 and finds no result.
    if (HasLevelResult()) return false;
    // Counted from 1 so that 0 can mean "no result"; a scene load starts a new count.
    levelResultSceneLoad_ = GetWorld().Scenes().SceneLoadCount() + 1;
    return true;
}

bool GameManager::HasLevelResult() const {
    return levelResultSceneLoad_ != 0 && levelResultSceneLoad_ == GetWorld().Scenes().SceneLoadCount() + 1;
}

// The cause counts only in the scene where it was noted; after another scene load the answer is
// Unknown, so a screen does not show the reason of an earlier game.
LevelEndCause GameManager::LastLevelEndCause() const {
    const bool thisScene = lastEndCauseSceneLoad_ == GetWorld().Scenes().SceneLoadCount() + 1;
    return thisScene ? lastEndCause_ : LevelEndCause::Unknown;
}

void GameManager::NoteLevelEndCause(LevelEndCause cause) {
    lastEndCause_ = cause;
    lastEndCauseSceneLoad_ = GetWorld().Scenes().SceneLoadCount() + 1;
}

// Clears the old result through setCurrentLevel, then rebuilds the stats and removes leftover
// charges and the busy mark, so nothing of the last attempt leaks into this one.
void GameManager::StartStoryLevel(LevelSO* level) {
    setCurrentLevel(level);
    RecomputeVirusParams();
    virus_.ClearCharges();
    virus_.SetBusy(false);
}

void GameManager::StartDailyLevel(LevelSO* level) {
    // Remembers the story level only when the daily run begins. On a restart the current level is
    // already the daily one, and saving it would lose the level EndDailyRun has to bring back.
    if (!dailyRun_) levelBeforeDaily_ = story_.CurrentLevel();
    dailyRun_ = true;
    levelResultSceneLoad_ = 0;
    lastStars_ = {};  // a daily run earns no stars: the result screen shows none
    story_.SetCurrentLevelOutsideTheStory(level);
    RecomputeVirusParams();
    virus_.ClearCharges();
    virus_.SetBusy(false);
}

// Does nothing outside a daily run, so it can be called on any way out. It puts the remembered
// story level back and recomputes the stats.
void GameManager::EndDailyRun() {
    if (!dailyRun_) return;
    dailyRun_ = false;
    story_.SetCurrentLevelOutsideTheStory(levelBeforeDaily_);
    levelBeforeDaily_ = nullptr;
    RecomputeVirusParams();
}

// In the default story mode a restart goes back to the first level of the act: if the act starts
// at id 10, restarting level 14 gives level 10, and restarting level 10 gives itself. Tutorial
// levels, easy mode and daily runs repeat the current level, as does an act whose first level is
// unknown or cannot be found.
LevelSO* GameManager::RestartTarget() const {
    LevelSO* current = story_.CurrentLevel();
    if (dailyRun_) return current;  // the same network again
    if (!current || story_.Mode() != GameMode::Story || story_.Ids().IsTutorialLevel(current->id))
        return current;
    const int first = story_.Ids().FirstLevelOfAct(current->actId);
    if (first < 0 || current->id <= first) return current;
    LevelSO* firstLevel = story_.FindLevel(first);
    return firstLevel ? firstLevel : current;
}

void GameManager::RestartLevel() {
    if (IsInSurvivalMode()) {
        if (SurvivalLevelEnd* survival = InterfaceSlot<SurvivalLevelEnd>::Current())
            survival->RestartLevel();
        else
            Log::Error("RestartLevel: no survival game manager in survival mode");
        return;
    }
    LevelSO* target = RestartTarget();
    // Restarting an unfinished level counts as a defeat, with its currency rollback and level
    // locks. If the level already has its result, as when restarting after it ended, this is
    // skipped and the player does not pay twice.
    if (!HasLevelResult()) CompleteLevel(false, LevelEndCause::PlayerRestarted);
    // The defeat reread the saved records: the target is still the same record.
    if (dailyRun_)
        StartDailyLevel(target);
    else
        StartStoryLevel(target);
}

void GameManager::CompleteLevel(bool isVictory, LevelEndCause cause) {
    if (!TryRecordLevelResult()) {
        // A level ends once: a later damaging step, the countdown or the core must not
        // roll the currency back again or turn a defeat into a victory.
        Log::Info(std::string("CompleteLevel ignored: the level already has its result (asked ") +
                  (isVictory ? "victory" : "defeat") + ")");
        return;
    }
    // Noted before any event is raised or survival is told, so those who react to the end can
    // already ask LastLevelEndCause.
    NoteLevelEndCause(cause);
    if (IsInSurvivalMode()) {
        if (SurvivalLevelEnd* survival = InterfaceSlot<SurvivalLevelEnd>::Current())
            survival->CompleteLevel(isVictory);
        else
            Log::Error("CompleteLevel: no survival game manager in survival mode");
        return;
    }
    virus_.SetBusy(false);
    if (dailyRun_) {
        // The network of the day: the result screen and the run's record hear the end; the
        // story hears nothing, and the wallet is the saved one again.
        EventManager::TriggerEvent(isVictory ? events::kLevelCompleteWithWin
                                             : events::kLevelCompleteWithLose);
        // Only the currency is taken from the saved record, which drops what was collected during
        // the daily run; bonuses and mode stay as they are in memory.
        if (auto player = PersistanceHelper::ReadPlayerInfo(false))
            virus_.SetCurrency(player.record->currencyCount);
        virus_.ClearCharges();
        return;
    }
    if (LevelSO* level = story_.CurrentLevel()) {
        // Before the result screen opens: it shows the stars of this game.
        lastStars_ = {level->id, StarsOfEndingGame(isVictory || level->isAlwaysVictory), level->stars};
        // Must follow the line above: lastStars_ takes the level's earlier stars before AddStars
        // merges in the new ones, so the result screen can tell old stars from new.
        story_.AddStars(*level, lastStars_.earned);
    }
    if (!story_.CurrentLevel()) {
        // Only reachable from code that ends a level nobody started; nothing to record.
        Log::Error("CompleteLevel called without a current level");
    } else if (isVictory || story_.CurrentLevel()->isAlwaysVictory) {
        // In easy mode, winning the last tutorial level locks the tutorial levels. This comes
        // before UnlockNextLevels, so anything that call opens is not locked again here.
        if (story_.Mode() == GameMode::StoryEasy &&
            story_.Ids().IsLastTutorialLevel(story_.CurrentLevel()->id))
            MarkTutorialLevelsAsLocked(true);
        // The result screen opens here and still sees the level as it was before the win.
        EventManager::TriggerEvent(events::kLevelCompleteWithWin);
        PersistCompletedLevel();
        UnlockNextLevels();
        PersistPlayerCurrencyOnVictory();
    } else {
        // Raised before the rollback, so listeners can still read the currency as it stood when
        // the level was lost.
        EventManager::TriggerEvent(events::kLevelCompleteWithLose);
        // Rereads the saved lists as well as the player record, so the locks below must come after
        // it; set earlier, they could be replaced by what the files hold.
        RollbackPlayerCurrencyOnLose();
        if (story_.Mode() == GameMode::Story) MarkAllLevelsAsLocked();
        if (story_.Mode() == GameMode::StoryEasy) MarkTutorialLevelsAsLocked(false);
        Log::Info("here we should mark all levels as not completed and locked, besides first ones");
    }
    virus_.ClearCharges();
    if (story_.CurrentLevel()) {
        if (StoryAnalytics* analytics = InterfaceSlot<StoryAnalytics>::Current())
            analytics->LevelFinished(std::to_string(story_.CurrentLevel()->id), isVictory);
    }
}

void GameManager::PersistCompletedLevel() {
    story_.PersistCompletedLevel();
}

// Must run while the health and the tally still describe the game that is ending; CompleteLevel
// calls it before any rollback or event. Without a tally, the stash and alert goals cannot be
// judged, so a win gets its first star alone.
LevelStars GameManager::StarsOfEndingGame(bool isVictory) const {
    const LevelSO* level = story_.CurrentLevel();
    if (level == nullptr) return {};
    LevelRunFacts facts;
    facts.won = isVictory;
    facts.health = virus_.Health();
    facts.maxHealth = virus_.MaxHealth();
    if (const LevelTally* tally = InterfaceSlot<LevelTally>::Current()) {
        facts.alertFired = tally->AlertFired();
        facts.stashesPlaced = tally->StashesPlaced();
        facts.stashesHacked = tally->StashesHacked();
    } else if (isVictory) {
        Log::Info("the level ended without its tally: a win earns its first star only");
        LevelStars only;
        only.won = true;
        return only;
    }
    return StarsEarned(facts, ThirdStarGoalOf(*level));
}
void GameManager::UnlockNextLevels() {
    story_.UnlockNextLevels();
}

// The order matters: the amount kept on defeat is written first, then read back as the new wallet.
// Reading first would load the saved amount and work out the defeat from that instead.
void GameManager::RollbackPlayerCurrencyOnLose() {
    Log::Info("rollback currency. Checking storage size: " + std::to_string(virus_.CurrencyStorage()));
    UpdatePlayerInfo(true);
    ReadPersistedInfo();
}

void GameManager::PersistPlayerCurrencyOnVictory() {
    UpdatePlayerInfo(false);
}

void GameManager::ReadPersistedInfo() {
    // Each file read gives its record, or none (no file and no default): then what the
    // manager had stays.
    if (auto levels = PersistanceHelper::ReadLevelsInfo(false)) story_.SetLevels(*levels.record);
    if (auto dialogs = PersistanceHelper::ReadDialogsInfo(false)) story_.SetDialogs(*dialogs.record);
    if (auto abilities = PersistanceHelper::ReadAbilitiesInfo(false)) story_.SetAbilities(*abilities.record);
    if (auto player = PersistanceHelper::ReadPlayerInfo(false)) SetPlayerInfo(*player.record);
}

void GameManager::MarkTutorialLevelsAsLocked(bool initialLock) {
    story_.MarkTutorialLevelsAsLocked(initialLock);
}
void GameManager::MarkAllLevelsAsLocked() {
    story_.MarkAllLevelsAsLocked();
}

// ---------------------------------------------------------------- story restart and saved state

void GameManager::RestartStoryMode() {
    // Each default replaces the list in memory only if it could be read; otherwise the current one
    // stays. KeepStarsOfRecords has to run after SetLevels, since the default level list would
    // otherwise arrive without the player's stars.
    Log::Info("Here we reset whole user data to default state");
    story_.SetGameFinished(false);
    StoryFilesRead defaults = PersistanceHelper::ForceReset();
    if (defaults.player) SetPlayerInfo(*defaults.player.record);
    if (defaults.abilities) story_.SetAbilities(*defaults.abilities.record);
    if (defaults.dialogs) story_.SetDialogs(*defaults.dialogs.record);
    if (defaults.levels) story_.SetLevels(*defaults.levels.record);
    // The stars are the player's record of each level, the best of every attempt: a story
    // from scratch keeps them (the records still hold them).
    story_.KeepStarsOfRecords();
    // A restart forgets the first appearances, the help panel and the mode; the first
    // alert, the language and the audio settings stay.
    std::vector<std::string_view> forgotten{prefs::kLevelHelpPanelAppeared};
    for (const prefs::NodeShownKey& k : prefs::kNodeShownKeys)
        if (k.kind != prefs::FirstAppearance::SystemAlert) forgotten.push_back(k.key);
    forgotten.push_back(prefs::kGameMode);
    const StoryContent& content = story_.Content();
    PersistanceHelper::ResetState(forgotten, content.levels, content.dialogs, content.abilities, content.ids);
    story_.RefreshActReached();  // a story from scratch starts in act 1
    if (StoryAnalytics* analytics = InterfaceSlot<StoryAnalytics>::Current()) analytics->ProgressReseted();
}

void GameManager::UpdateSOWithUsersData() {
    story_.UpdateSOWithUsersData();
}

void GameManager::SetLevelsList(const LevelsListDTO& levels) {
    story_.SetLevels(levels);
}
// Hands out the list by reference, so a caller's edits change the story state directly, and
// nothing is saved here. The same holds for the dialog and ability lists.
LevelsListDTO& GameManager::GetLevelsList() {
    return story_.Levels();
}
const LevelsListDTO& GameManager::GetLevelsList() const {
    return story_.Levels();
}
LevelsListSO* GameManager::GetLevelsListSO() const {
    return story_.Content().levels;
}
AbilitiesListSO* GameManager::GetAbilitiesListSO() const {
    return story_.Content().abilities;
}
DialogsListSO* GameManager::GetDialogsListSO() const {
    return story_.Content().dialogs;
}
void GameManager::SetAllDialogs(const DialogsListDTO& dialogs) {
    story_.SetDialogs(dialogs);
}
DialogsListDTO& GameManager::GetAllDialogs() {
    return story_.Dialogs();
}
const DialogsListDTO& GameManager::GetAllDialogs() const {
    return story_.Dialogs();
}
AbilitiesListDTO& GameManager::GetAllAbilities() {
    return story_.Abilities();
}
const AbilitiesListDTO& GameManager::GetAllAbilities() const {
    return story_.Abilities();
}
void GameManager::SetAllAbilities(const AbilitiesListDTO& abilities) {
    story_.SetAbilities(abilities);
}
AbilitiesListSO* GameManager::GetAllAbilitiesSO() const {
    return story_.Content().abilities;
}

// ---------------------------------------------------------------- dialogs and first appearances

void GameManager::MarkDialogAsShown(DialogSO* dialogSO) {
    story_.MarkDialogAsShown(dialogSO);
}

// The dialog is marked and its levels unlocked before the reward is paid. Each reward saves the
// player record: a currency reward of 50 outside survival adds 50, raises the currency event and
// saves, while a currency reward of 0 is skipped and causes neither event nor save.
void GameManager::FinishDialog(DialogSO& dialog) {
    MarkDialogAsShown(&dialog);
    for (LevelSO* level : dialog.levelsToUnlockOnFinish) UnlockLevel(level);
    switch (dialog.rewardType) {
        case DialogRewardType::currency:
            if (dialog.rewardValue != 0) UpdateCryptoCurrencyCount(dialog.rewardValue, true);
            return;
        case DialogRewardType::health:
            UpdateBonusHealthCount(dialog.rewardValue);
            return;
        case DialogRewardType::power:
            UpdateBonusPowerCount(dialog.rewardValue);
            return;
        case DialogRewardType::complexity:
            UpdateBonusComplexityCount(dialog.rewardValue);
            return;
    }
}

void GameManager::SetNodeShown(prefs::FirstAppearance kind) {
    Preferences::SetInt(prefs::NodeShownKeyOf(kind).key, 1);
}

bool GameManager::GetNodeShown(prefs::FirstAppearance kind) const {
    return Preferences::GetInt(prefs::NodeShownKeyOf(kind).key, 0) == 1;
}

// For callers that know the node only by its type text. A type without a key is ignored here, and
// GetNodeShown reports it as not shown, so an unknown type never creates a stray preference.
void GameManager::SetNodeShown(std::string_view type) {
    const std::string_view key = prefs::NodeShownKeyOf(type);
    if (!key.empty()) Preferences::SetInt(key, 1);
}

bool GameManager::GetNodeShown(std::string_view type) const {
    const std::string_view key = prefs::NodeShownKeyOf(type);
    return !key.empty() && Preferences::GetInt(key, 0) == 1;
}

void GameManager::SetHelpPanelWasAppeared(bool wasAppeared) {
    Preferences::SetInt(prefs::kLevelHelpPanelAppeared, wasAppeared ? 1 : 0);
}

// A missing preference reads as not shown, so the panel counts as new on a first start and again
// after RestartStoryMode has forgotten the key.
bool GameManager::GetHelpPanelWasAppeared() const {
    return Preferences::GetInt(prefs::kLevelHelpPanelAppeared, 0) == 1;
}

}  // namespace hb
