#include "core/GameManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/InterfaceSlot.h"
#include "core/PreferenceKeys.h"
#include "core/SingletonRule.h"
#include "core/StoryAnalytics.h"
#include "core/SurvivalHandoff.h"
#include "engine/Log.h"
#include "engine/platform/Platform.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "persistence/AbilitiesListSO.h"
#include "persistence/AbilitySO.h"
#include "persistence/ContentRecordsHelper.h"
#include "persistence/DialogSO.h"
#include "persistence/DialogsListSO.h"
#include "persistence/LevelSO.h"
#include "persistence/LevelsListSO.h"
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

std::string LevelIdText(const LevelSO* level) { return level ? std::to_string(level->id) : std::string("none"); }

}  // namespace

Ref<GameManager> GameManager::instance;

// ---------------------------------------------------------------- creation

void GameManager::Awake() {
    if (!ClaimInstance(instance, *this, SceneLifetime::SurvivesSceneLoads)) return;
    // Nothing here may raise an event: the bus is created after this manager.
    ReadPersistedInfo();
    SetDefaultCurrentLevel();
    UpdateSOWithUsersData();
    ResetLevelData();
    DetermineSystemLanguage();
    RecomputeVirusParams();
}

// ---------------------------------------------------------------- game mode

void GameManager::SetGameModeToEasy() {
    currentGameMode = GameMode::StoryEasy;
    Preferences::SetInt(prefs::kGameMode, static_cast<int>(GameMode::StoryEasy));
    UpdatePlayerInfo(false);
    Log::Info("SetGameModeToEasy called");
}

void GameManager::SetGameModeToDefault() {
    currentGameMode = GameMode::Story;
    Preferences::SetInt(prefs::kGameMode, static_cast<int>(GameMode::Story));
    UpdatePlayerInfo(false);
    Log::Info("SetGameModeToDefault called");
}

void GameManager::SetGameModeToSurvival() { currentGameMode = GameMode::Survival; }

void GameManager::SetGameModeFromStoredSettings() {
    switch (static_cast<GameMode>(Preferences::GetInt(prefs::kGameMode, 0))) {
        case GameMode::StoryEasy: SetGameModeToEasy(); break;
        case GameMode::Story: SetGameModeToDefault(); break;
        default: break;
    }
}

bool GameManager::IsInSurvivalMode() const { return currentGameMode == GameMode::Survival; }
bool GameManager::IsInEasyMode() const { return currentGameMode == GameMode::StoryEasy; }
bool GameManager::IsInDefaultMode() const { return currentGameMode == GameMode::Story; }

// ---------------------------------------------------------------- virus values

void GameManager::RecomputeVirusParams() {
    Log::Info("Recompute");
    const UpgradeBonuses bonuses = SumPurchasedUpgrades(allAbilitiesSO);
    maxVirusHealth = bonuses.health + basePlayerHealth + independentHealthBonus;
    playerVirusPower = bonuses.power + independentPowerBonus + 2;
    currentVirusHealth = maxVirusHealth;
    playerVirusComplexity = bonuses.complexity + independentComplexityBonus + 1;
    playerCurrencyStorage = bonuses.currencyStorage;
    bonusDamageValue = 0;
    bonusVirusPowerValue = 0;
}

int GameManager::GetMaxVirusHealth() const { return maxVirusHealth; }
int GameManager::GetCurrentVirusHealth() const { return currentVirusHealth; }
int GameManager::GetMissedVirusHealth() const { return maxVirusHealth - currentVirusHealth; }
int GameManager::GetPlayerVirusPower() const { return std::max(1, playerVirusPower + bonusVirusPowerValue); }
int GameManager::GetPlayerVirusComplexity() const { return playerVirusComplexity; }
int GameManager::GetAlertProximityPercentage() const { return alertProximityPercentage; }
int GameManager::GetBonusDamageValue() const { return bonusDamageValue; }
int GameManager::GetBonusVirusPowerValue() const { return bonusVirusPowerValue; }

int GameManager::GetMaxCircumspectionPoints(int nodesCount) const {
    // The one place the alert budget is computed (the level's alert asks here). Single
    // precision and truncation, as the game has always computed it.
    const float share = static_cast<float>(alertProximityPercentage) / 100.0f * static_cast<float>(nodesCount);
    return static_cast<int>(share) + playerVirusComplexity * circumspectionPointsBonusPerVirusComplexityLevel;
}

void GameManager::DealDamageToVirus(int damage, bool forceDamageToBeDone) {
    if (activatedInstaHackValue > 0 && !forceDamageToBeDone) {
        DecrementInstaHackValue();
        return;
    }
    currentVirusHealth -= damage;
    if (currentVirusHealth <= 0) CompleteLevel(false);
    EventManager::TriggerEvent(events::kDealDamageToVirus);
}

void GameManager::HealVirus(int heal) {
    currentVirusHealth = std::min(maxVirusHealth, currentVirusHealth + heal);
    EventManager::TriggerEvent(events::kHealVirus);
}

void GameManager::HackingOrConnecting() { isPlayeVirusBusy = true; }
void GameManager::EndHackingOrConnecting() { isPlayeVirusBusy = false; }
bool GameManager::GetPlayerVirusStatus() const { return isPlayeVirusBusy; }
void GameManager::IncreaseBonusDamageValue() { ++bonusDamageValue; }
void GameManager::DecreaseBonusDamageValue() { --bonusDamageValue; }

void GameManager::IncreaseBonusVirusPowerValue() {
    ++bonusVirusPowerValue;
    Log::Trace("IncreaseBonusVirusPowerValue: " + std::to_string(bonusVirusPowerValue));
}

void GameManager::DecreaseBonusVirusPowerValue() {
    --bonusVirusPowerValue;
    Log::Trace("DecreaseBonusVirusPowerValue: " + std::to_string(bonusVirusPowerValue));
}

// ---------------------------------------------------------------- currency and bonuses

void GameManager::UpdateCryptoCurrencyCount(int valueToAdd, bool shouldPersist) {
    if (IsInSurvivalMode()) {
        if (SurvivalCurrency* survival = InterfaceSlot<SurvivalCurrency>::Current())
            survival->UpdateVirusCurrencyStolenCount(valueToAdd);
        else
            Log::Error("UpdateCryptoCurrencyCount: no survival virus in survival mode");
        return;
    }
    cryptoCurrencyTotalCount += valueToAdd;
    EventManager::TriggerEvent(events::kCurrencyCountChanged);
    if (shouldPersist) UpdatePlayerInfo(false);
}

int GameManager::GetCurrentCurrencyVaule() const { return cryptoCurrencyTotalCount; }

void GameManager::UpdateBonusHealthCount(int bonusToAdd) {
    independentHealthBonus += bonusToAdd;
    UpdatePlayerIndependentValues();
}

void GameManager::UpdateBonusPowerCount(int bonusToAdd) {
    independentPowerBonus += bonusToAdd;
    UpdatePlayerIndependentValues();
}

void GameManager::UpdateBonusComplexityCount(int bonusToAdd) {
    independentComplexityBonus += bonusToAdd;
    UpdatePlayerIndependentValues();
}

void GameManager::UpdatePlayerIndependentValues() {
    UpdatePlayerInfo(false);
    RecomputeVirusParams();
}

void GameManager::UpdatePlayerInfo(bool onLose) {
    PlayerInfoDTO record;
    record.currencyCount = onLose ? std::min(cryptoCurrencyTotalCount, playerCurrencyStorage) : cryptoCurrencyTotalCount;
    record.independentHealthBonus = independentHealthBonus;
    record.independentPowerBonus = independentPowerBonus;
    record.independentComplexityBonus = independentComplexityBonus;
    record.gameMode = static_cast<int>(currentGameMode);
    PersistanceHelper::SavePlayerInfoToFile(record);
}

void GameManager::SetPlayerInfo(const PlayerInfoDTO& playerInfo) {
    cryptoCurrencyTotalCount = playerInfo.currencyCount;
    independentHealthBonus = playerInfo.independentHealthBonus;
    independentPowerBonus = playerInfo.independentPowerBonus;
    independentComplexityBonus = playerInfo.independentComplexityBonus;
    currentGameMode = static_cast<GameMode>(playerInfo.gameMode);
    const std::string_view name = GameModeName(currentGameMode);
    Log::Info("mode: " + (name.empty() ? std::to_string(playerInfo.gameMode) : std::string(name)));
}

// ---------------------------------------------------------------- active-ability charges

void GameManager::InitializeCircumspectionShield() {
    activatedCircumspectionShieldValue = circumspectionShieldValue;
    Log::Info("InitializeCircumspectionShield: " + std::to_string(activatedCircumspectionShieldValue));
    EventManager::TriggerEvent(events::kCircumspectionShieldDecreased);
}

void GameManager::DecrementCircumspectionShieldValue() {
    --activatedCircumspectionShieldValue;
    EventManager::TriggerEvent(events::kCircumspectionShieldDecreased);
}

int GameManager::GetCircumspectionShieldValue() const { return activatedCircumspectionShieldValue; }

void GameManager::InitializeInstaHack() {
    activatedInstaHackValue = instaHackValue;
    Log::Info("InstaHackAbilityWasInitialize: " + std::to_string(activatedInstaHackValue));
    EventManager::TriggerEvent(events::kInstaHackValueDecreased);
}

void GameManager::DecrementInstaHackValue() {
    --activatedInstaHackValue;
    EventManager::TriggerEvent(events::kInstaHackValueDecreased);
}

int GameManager::GetInstaHackValue() const { return activatedInstaHackValue; }

void GameManager::InitializeRuntimeRepair() {
    currentVirusHealth = maxVirusHealth;
    EventManager::TriggerEvent(events::kHealVirus);
}

void GameManager::SelectBlindNullifier() { isBlindNullifierSelected = true; }
void GameManager::UnselectBlindNullifier() { isBlindNullifierSelected = false; }
bool GameManager::GetIsBlindNullifierSelected() const { return isBlindNullifierSelected; }

void GameManager::ResetLevelData() {
    currentVirusHealth = maxVirusHealth;
    isPlayeVirusBusy = false;
    isBlindNullifierSelected = false;
}

// ---------------------------------------------------------------- language and view settings

namespace {
std::string& RunLanguage() {
    static std::string language;
    return language;
}
}  // namespace

void GameManager::SetRunLanguage(std::string_view language) { RunLanguage() = std::string(language); }

void GameManager::DetermineSystemLanguage() {
    if (!RunLanguage().empty()) {
        playerLanguage = RunLanguage();
        return;
    }
    playerLanguage = Preferences::GetString(prefs::kPlayerLanguage, "");
    if (playerLanguage.empty()) playerLanguage = Platform::SystemLanguageIsRussian() ? "RU" : "EN";
}

void GameManager::SetPlayerLanguage(std::string_view selectedLanguage) {
    playerLanguage = std::string(selectedLanguage);
    Preferences::SetString(prefs::kPlayerLanguage, selectedLanguage);
    RunLanguage().clear();  // the player's own choice ends a run language
    DetermineSystemLanguage();
}

bool GameManager::ShouldShowRussianTexts() const { return playerLanguage == "RU"; }
void GameManager::SetScaleCoef(float scale) { scaleCoeff = scale; }
float GameManager::GetScaleCoeff() const { return scaleCoeff; }
void GameManager::SetLastClickedNode(const Guid& node) { lastClickedNode = node; }
Guid GameManager::GetLastClickedNode() const { return lastClickedNode; }
bool GameManager::GetShouldAnimateNodes() const { return shouldAnimateNodes; }

// ---------------------------------------------------------------- levels

void GameManager::setCurrentLevel(LevelSO* levelStarted) {
    currentLevel = levelStarted;
    levelResultSceneLoad = 0;
    BlockLevelsIfNeeded();
}

LevelSO* GameManager::getCurrentLevel() const { return currentLevel; }
int GameManager::getAvailableAct() const { return availableAct; }
bool GameManager::GetIsGameFinished() const { return isGameFinished; }

void GameManager::SetSelectedLevel(LevelSO* level) {
    selectedLevelOnMap = level;
    EventManager::TriggerEvent(events::kLevelOnMapSelected);
}

LevelSO* GameManager::GetSelectedLevel() const { return selectedLevelOnMap; }

void GameManager::UnlockLevel(LevelSO* levelToUnlock) {
    if (!levelToUnlock) return;
    Log::Info("unlocking level: " + std::to_string(levelToUnlock->id));
    availableAct = levelToUnlock->actId;
    levelToUnlock->isUnlocked = true;
    levelToUnlock->isAvailable = true;
    PersistanceHelper::UpdateLevelDataFromSO(allGameLevels, *levelToUnlock);
}

void GameManager::BlockLevelsIfNeeded() {
    if (!currentLevel) return;
    for (LevelSO* blocked : currentLevel->levelToBlockForThisRun) {
        if (!blocked) continue;
        blocked->blockedForThisRun = true;
        blocked->isAvailable = false;
        PersistanceHelper::UpdateLevelDataFromSO(allGameLevels, *blocked);
    }
}

void GameManager::SetDefaultCurrentLevel() {
    const std::string before = LevelIdText(currentLevel);
    if (!currentLevel) {
        if (allGameLevelsSO) {
            for (LevelSO* level : allGameLevelsSO->allGameLevels)
                if (level && level->isAvailable) currentLevel = level;
        }
        if (!currentLevel) currentLevel = defaultCurrentLevel;
    }
    if (currentLevel) availableAct = currentLevel->actId;
    Log::Info("SetDefaultCurrentLevel: current level " + before + ", chosen level " + LevelIdText(currentLevel));
}

// ---------------------------------------------------------------- level end

bool GameManager::TryRecordLevelResult() {
    if (HasLevelResult()) return false;
    // Counted from 1 so that 0 can mean "no result"; a scene load starts a new count.
    levelResultSceneLoad = GetWorld().Scenes().SceneLoadCount() + 1;
    return true;
}

bool GameManager::HasLevelResult() const {
    return levelResultSceneLoad != 0 && levelResultSceneLoad == GetWorld().Scenes().SceneLoadCount() + 1;
}

void GameManager::CompleteLevel(bool isVictory) {
    if (!TryRecordLevelResult()) {
        // A level ends once: a later damaging step, the countdown or the core must not
        // roll the currency back again or turn a defeat into a victory.
        Log::Info(std::string("CompleteLevel ignored: the level already has its result (asked ") +
                  (isVictory ? "victory" : "defeat") + ")");
        return;
    }
    if (IsInSurvivalMode()) {
        if (SurvivalLevelEnd* survival = InterfaceSlot<SurvivalLevelEnd>::Current())
            survival->CompleteLevel(isVictory);
        else
            Log::Error("CompleteLevel: no survival game manager in survival mode");
        return;
    }
    isPlayeVirusBusy = false;
    if (!currentLevel) {
        // Only reachable from code that ends a level nobody started; nothing to record.
        Log::Error("CompleteLevel called without a current level");
    } else if (isVictory || currentLevel->isAlwaysVictory) {
        if (currentGameMode == GameMode::StoryEasy && storyIds.IsLastTutorialLevel(currentLevel->id))
            MarkTutorialLevelsAsLocked(true);
        // The result screen opens here and still sees the level as it was before the win.
        EventManager::TriggerEvent(events::kLevelCompleteWithWin);
        PersistCompletedLevel();
        UnlockNextLevels();
        PersistPlayerCurrencyOnVictory();
    } else {
        EventManager::TriggerEvent(events::kLevelCompleteWithLose);
        RollbackPlayerCurrencyOnLose();
        if (currentGameMode == GameMode::Story) MarkAllLevelsAsLocked();
        if (currentGameMode == GameMode::StoryEasy) MarkTutorialLevelsAsLocked(false);
        Log::Info("here we should mark all levels as not completed and locked, besides first ones");
    }
    activatedInstaHackValue = 0;
    activatedCircumspectionShieldValue = 0;
    isBlindNullifierSelected = false;
    if (currentLevel) {
        if (StoryAnalytics* analytics = InterfaceSlot<StoryAnalytics>::Current())
            analytics->LevelFinished(std::to_string(currentLevel->id), isVictory);
    }
}

void GameManager::PersistCompletedLevel() {
    if (!currentLevel) return;
    currentLevel->isComplete = true;
    PersistanceHelper::UpdateLevelDataFromSO(allGameLevels, *currentLevel);
}

void GameManager::UnlockNextLevels() {
    if (!currentLevel) return;
    if (!currentLevel->nextLevels.empty()) {
        for (LevelSO* next : currentLevel->nextLevels) UnlockLevel(next);
        isGameFinished = false;
    } else {
        Log::Info("Here should go game ending part");
        isGameFinished = true;
    }
}

void GameManager::RollbackPlayerCurrencyOnLose() {
    Log::Info("rollback currency. Checking storage size: " + std::to_string(playerCurrencyStorage));
    UpdatePlayerInfo(true);
    ReadPersistedInfo();
}

void GameManager::PersistPlayerCurrencyOnVictory() { UpdatePlayerInfo(false); }

void GameManager::ReadPersistedInfo() {
    // Each file read gives its record, or none (no file and no default): then what the
    // manager had stays.
    if (auto levels = PersistanceHelper::ReadLevelsInfo(false)) allGameLevels = std::move(*levels.record);
    if (auto dialogs = PersistanceHelper::ReadDialogsInfo(false)) allDialogsDTO = std::move(*dialogs.record);
    if (auto abilities = PersistanceHelper::ReadAbilitiesInfo(false)) abilitiesListDTO = std::move(*abilities.record);
    if (auto player = PersistanceHelper::ReadPlayerInfo(false)) SetPlayerInfo(*player.record);
}

void GameManager::MarkTutorialLevelsAsLocked(bool initialLock) {
    if ((currentLevel && !storyIds.IsTutorialLevel(currentLevel->id)) || initialLock) {
        for (LevelDTO& entry : allGameLevels.allGameLevels) {
            if (!storyIds.IsTutorialLevel(entry.id)) continue;
            entry.isUnlocked = true;
            entry.isAvailable = false;
            entry.isComplete = true;
        }
    }
    PersistanceHelper::SaveLevelsToFile(allGameLevels);
    UpdateSOWithUsersData();
}

void GameManager::MarkAllLevelsAsLocked() {
    if (!currentLevel) return;
    const int act = currentLevel->actId;
    const int firstOfAct = storyIds.FirstLevelOfAct(act);
    for (LevelDTO& entry : allGameLevels.allGameLevels) {
        if (storyIds.IsTutorialLevel(entry.id) || entry.actId != act) continue;
        entry.isUnlocked = false;
        entry.isAvailable = false;
        entry.isComplete = false;
        if (entry.id == firstOfAct && currentLevel->id >= firstOfAct) entry.isAvailable = true;
    }
    PersistanceHelper::SaveLevelsToFile(allGameLevels);
    UpdateSOWithUsersData();
}

// ---------------------------------------------------------------- story restart and saved state

void GameManager::RestartStoryMode() {
    Log::Info("Here we reset whole user data to default state");
    isGameFinished = false;
    StoryFilesRead defaults = PersistanceHelper::ForceReset();
    if (defaults.player) SetPlayerInfo(*defaults.player.record);
    if (defaults.abilities) abilitiesListDTO = std::move(*defaults.abilities.record);
    if (defaults.dialogs) allDialogsDTO = std::move(*defaults.dialogs.record);
    if (defaults.levels) allGameLevels = std::move(*defaults.levels.record);
    // A restart forgets the first appearances, the help panel and the mode; the first
    // alert, the language and the audio settings stay.
    std::vector<std::string_view> forgotten{prefs::kLevelHelpPanelAppeared};
    for (const prefs::NodeShownKey& k : prefs::kNodeShownKeys)
        if (k.kind != prefs::FirstAppearance::SystemAlert) forgotten.push_back(k.key);
    forgotten.push_back(prefs::kGameMode);
    PersistanceHelper::ResetState(forgotten, allGameLevelsSO, allDialogsSO, allAbilitiesSO, storyIds);
    if (StoryAnalytics* analytics = InterfaceSlot<StoryAnalytics>::Current()) analytics->ProgressReseted();
}

void GameManager::UpdateSOWithUsersData() {
    if (allGameLevelsSO) ContentRecordsHelper::UpdateLevelsListSOWithUsersData(*allGameLevelsSO, allGameLevels);
    if (allDialogsSO) ContentRecordsHelper::UpdateDialogsListSOWithUserData(*allDialogsSO, allDialogsDTO);
    if (allAbilitiesSO) ContentRecordsHelper::UpdateAbilitiesListSOWithUserData(*allAbilitiesSO, abilitiesListDTO);
}

void GameManager::SetLevelsList(const LevelsListDTO& levels) { allGameLevels = levels; }
LevelsListDTO& GameManager::GetLevelsList() { return allGameLevels; }
const LevelsListDTO& GameManager::GetLevelsList() const { return allGameLevels; }
LevelsListSO* GameManager::GetLevelsListSO() const { return allGameLevelsSO; }
AbilitiesListSO* GameManager::GetAbilitiesListSO() const { return allAbilitiesSO; }
DialogsListSO* GameManager::GetDialogsListSO() const { return allDialogsSO; }
void GameManager::SetAllDialogs(const DialogsListDTO& dialogs) { allDialogsDTO = dialogs; }
DialogsListDTO& GameManager::GetAllDialogs() { return allDialogsDTO; }
const DialogsListDTO& GameManager::GetAllDialogs() const { return allDialogsDTO; }
AbilitiesListDTO& GameManager::GetAllAbilities() { return abilitiesListDTO; }
const AbilitiesListDTO& GameManager::GetAllAbilities() const { return abilitiesListDTO; }
void GameManager::SetAllAbilities(const AbilitiesListDTO& abilities) { abilitiesListDTO = abilities; }
AbilitiesListSO* GameManager::GetAllAbilitiesSO() const { return allAbilitiesSO; }

// ---------------------------------------------------------------- dialogs and first appearances

void GameManager::MarkDialogAsShown(DialogSO* dialogSO) {
    if (!dialogSO) return;
    dialogSO->wasShowed = true;
    PersistanceHelper::UpdateDialogDataFromSO(allDialogsDTO, *dialogSO);
}

void GameManager::SetNodeShown(prefs::FirstAppearance kind) {
    Preferences::SetInt(prefs::NodeShownKeyOf(kind).key, 1);
}

bool GameManager::GetNodeShown(prefs::FirstAppearance kind) const {
    return Preferences::GetInt(prefs::NodeShownKeyOf(kind).key, 0) == 1;
}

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

bool GameManager::GetHelpPanelWasAppeared() const { return Preferences::GetInt(prefs::kLevelHelpPanelAppeared, 0) == 1; }

}  // namespace hb
