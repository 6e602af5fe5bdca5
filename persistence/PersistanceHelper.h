#pragma once
// The save files of the story and of the survival identity.
//
// Every file lives in the persistent data folder (Files::PersistentDataPath()) and is
// rewritten whole, atomically, after each change. A missing story file is copied
// from its read-only default (Files::ResourcePath()/defaults/<name>.json). A file
// that exists but does not hold a JSON object is kept aside as
// "<name>.corrupt-<UTC time>" and treated as missing, so a damaged save never
// crashes the game and is never silently overwritten.
//
// Sections: file names; reading; writing; write-through of record state; reset;
// content tooling.

#include <string>
#include <string_view>

#include "engine/Json.h"
#include "persistence/AbilitiesListDTO.h"
#include "persistence/DialogsListDTO.h"
#include "persistence/ISaveableDTO.h"
#include "persistence/LevelsListDTO.h"
#include "persistence/MessageForExportListDTO.h"
#include "persistence/PlayerInfoDTO.h"
#include "persistence/SurvivalAbilitiesListDTO.h"
#include "persistence/SurvivalPlayerInfoDTO.h"

namespace hb {

struct LevelSO;
struct DialogSO;
struct AbilitySO;
struct DialogsListSO;
struct LevelsListSO;
struct AbilitiesListSO;

class PersistanceHelper {
public:
    // File names in the persistent data folder.
    static constexpr const char* levelsDataFileName = "levels_data.json";
    static constexpr const char* dialogsDataFileName = "dialogs_info.json";
    static constexpr const char* abilitiesDataFileName = "abilities_data.json";
    static constexpr const char* playerDataFileName = "player_data.json";
    static constexpr const char* survivalPlayerDataFileName = "survival_player_data.json";
    static constexpr const char* survivalAbilitiesDataFileName = "survival_abilities_data.json";  ///< unused by the game
    static constexpr const char* exportDialogsFileName = "export_dialogs.json";

    // Read-only defaults, looked up by name without extension.
    static constexpr const char* defaultLevelsDataName = "default_levels_data";
    static constexpr const char* defaultDialogsDataName = "default_dialogs_data";
    static constexpr const char* defaultAbilitiesDataName = "default_abilities_data";
    static constexpr const char* defaultPlayerDataName = "default_player_data";

    // The same defaults as the content tooling writes them.
    static constexpr const char* defaultLevelsDataFileName = "default_levels_data.json";
    static constexpr const char* defaultDialogsDataFileName = "default_dialogs_data.json";
    static constexpr const char* defaultPlayerDataFileName = "default_player_data.json";
    static constexpr const char* defaultAbilitiesDataFileName = "default_abilities_data.json";
    static constexpr const char* defaultSurvivalAbilitiesDataFileName = "default_survival_abilities_data.json";
    static constexpr const char* defaultSurvivalPlayerDataFileName = "default_survival_player_data.json";

    // ---- Reading (into GameManager::instance / SurvivalGameManager::instance) ----

    /// Reads "levels_data.json" into GameManager.allGameLevels; with `forceReset`, or when
    /// the file is missing or unreadable, copies "default_levels_data" first. Without a
    /// default the GameManager keeps what it had. Needs a live GameManager.
    static void ReadLevelsInfo(bool forceReset);
    /// As ReadLevelsInfo, for "dialogs_info.json" into GameManager.allDialogsDTO.
    static void ReadDialogsInfo(bool forceReset);
    /// As ReadLevelsInfo, for "abilities_data.json" into GameManager.abilitiesListDTO.
    static void ReadAbilitiesInfo(bool forceReset);
    /// As ReadLevelsInfo, for "player_data.json", applied with GameManager.SetPlayerInfo.
    static void ReadPlayerInfo(bool forceReset);
    /// Reads "survival_player_data.json" into SurvivalGameManager.SetPlayerInfo; without a
    /// file nothing is set (the survival player is then created on the server).
    static void ReadSurvivalPlayerInfo();
    /// Tooling: replaces the message texts of `allDialogsSO` by those of "export_dialogs.json".
    /// Returns the number of messages changed (0 and an error log when the file is missing).
    static int ReadMessagesInfo(DialogsListSO& allDialogsSO);

    // ---- Writing (whole file, atomically) ----

    /// Writes `list` pretty-printed to persistent folder + `path` (a bare file name).
    /// Returns false (and logs the reason) when the file could not be written.
    template <ISaveableDTO T>
    static bool SaveToFile(const T& list, std::string_view path) {
        return WriteSaveText(ToJsonText(list), path);
    }
    static bool SaveLevelsToFile(const LevelsListDTO& list);
    static bool SaveDialogsToFile(const DialogsListDTO& list);
    static bool SaveAbilitiesToFile(const AbilitiesListDTO& list);
    static bool SavePlayerInfoToFile(const PlayerInfoDTO& info);
    static bool SaveSurvivalPlayerInfoToFile(const SurvivalPlayerInfoDTO& info);
    /// Tooling: writes "export_dialogs.json".
    static bool ExportMessagesToFile(const MessageForExportListDTO& list);

    // ---- Write-through: one record's state into its saved entry, whole file saved ----

    /// Copies isAvailable, isComplete, isUnlocked and blockedForThisRun into the first
    /// saved entry with the same id and saves "levels_data.json". No entry: nothing changes.
    static void UpdateLevelDataFromSO(const LevelSO& levelSO);
    /// Copies wasShowed and saves "dialogs_info.json".
    static void UpdateDialogDataFromSO(const DialogSO& dialogSO);
    /// Copies isAvailableForPurchase and isPurchased and saves "abilities_data.json".
    static void UpdateAbilityDataFromSO(const AbilitySO& abilitySO);

    // ---- Story restart ----

    /// Replaces the four story files by the defaults (player, abilities, dialogs, levels)
    /// and then ResetState().
    static void ForceReset();
    /// Deletes the first-appearance, help-panel and game-mode preferences (not
    /// "firstSystemAlertShown" nor the language) and resets the flags of GameManager's
    /// level, dialog and ability records: abilities 0 and 200 owned, 3 purchasable.
    static void ResetState();
    /// The record part of ResetState on any record lists (null lists are skipped): every
    /// level and dialog flag false, every ability neither available nor purchased but 3
    /// available and 0 and 200 purchased.
    static void ResetRecords(LevelsListSO* levels, DialogsListSO* dialogs, AbilitiesListSO* abilities);

    // ---- Content tooling: the read-only defaults ----

    /// Writes `list` pretty-printed to ResourcePath()/defaults/`defaultPath`.
    template <ISaveableDTO T>
    static bool SaveToResources(const T& list, std::string_view defaultPath) {
        return WriteResourceText(ToJsonText(list), defaultPath);
    }
    static bool SaveLevelsToResources(const LevelsListDTO& list);
    static bool SaveDialogsToResources(const DialogsListDTO& list);
    static bool SavePlayerInfoToResources(const PlayerInfoDTO& info);
    static bool SaveAbilitiesToResources(const AbilitiesListDTO& list);
    static bool SaveSurvivalAbilitiesToResources(const SurvivalAbilitiesListDTO& list);
    /// Writes "default_survival_player_data.json" into the persistent folder.
    static bool SaveSurvivalPlayerInfoToResources(const SurvivalPlayerInfoDTO& info);

    /// Text of the default resource `name` (no extension), or nullopt when absent.
    static std::optional<std::string> LoadDefaultResource(std::string_view name);

private:
    static bool WriteSaveText(const std::string& text, std::string_view path);
    static bool WriteResourceText(const std::string& text, std::string_view defaultPath);
};

}  // namespace hb
