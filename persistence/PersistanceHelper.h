#pragma once
// The save files of the story and of the survival identity.
//
// Every file lives in the persistent data folder (Files::PersistentDataPath()) and is
// rewritten whole, atomically, after each change. A missing story file is copied
// from its read-only default (Files::ResourcePath()/defaults/<name>.json).
//
// The helper reads and writes records; it never reaches into a manager. Each read
// returns the record (or, with nothing usable, no record and the error already
// logged) and the manager that owns the state applies it: GameManager the four story
// files, SurvivalGameManager the survival player.
//
// Damaged files are never lost and never crash the game:
// - a file that is not a JSON object, is larger than the JSON size limit or nests
//   deeper than the depth limit is kept aside as "<name>.corrupt-<UTC time>" and
//   treated as missing;
// - a file that parses but holds values of the wrong type or out of range, or lacks a
//   member the game always writes, is first copied to "<name>.corrupt-<UTC time>", with
//   an error line naming every such field ("currencyCount is missing");
//   then the readable values are kept (see SaveFileRepair.h for what replaces the others,
//   file by file) and the repaired record is written back.
//
// Sections: file names; reading; writing; write-through of record state; reset;
// content tooling.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/Json.h"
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
struct StoryIds;

/// What a read of one save file gave: the record, or none (then `error` says why; it has
/// been logged). A record can come with an error too: the file was repaired or replaced.
template <class T>
struct SaveRead {
    std::optional<T> record;
    std::string error;
    explicit operator bool() const { return record.has_value(); }
};

/// The four story files as ForceReset read them, in its order.
struct StoryFilesRead {
    SaveRead<PlayerInfoDTO> player;
    SaveRead<AbilitiesListDTO> abilities;
    SaveRead<DialogsListDTO> dialogs;
    SaveRead<LevelsListDTO> levels;
};

class PersistanceHelper {
public:
    // File names in the persistent data folder.
    static constexpr const char* levelsDataFileName = "levels_data.json";
    static constexpr const char* dialogsDataFileName = "dialogs_info.json";
    static constexpr const char* abilitiesDataFileName = "abilities_data.json";
    static constexpr const char* playerDataFileName = "player_data.json";
    static constexpr const char* survivalPlayerDataFileName = "survival_player_data.json";
    static constexpr const char* survivalAbilitiesDataFileName =
        "survival_abilities_data.json";  ///< unused by the game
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
    static constexpr const char* defaultSurvivalAbilitiesDataFileName =
        "default_survival_abilities_data.json";
    static constexpr const char* defaultSurvivalPlayerDataFileName = "default_survival_player_data.json";

    // ---- Reading ----

    /// Reads "levels_data.json"; with `forceReset`, or when the file is missing or
    /// unreadable, copies "default_levels_data" over it first. Without a usable default
    /// there is no record (the caller keeps what it had). Logs the data folder first.
    static SaveRead<LevelsListDTO> ReadLevelsInfo(bool forceReset);
    /// As ReadLevelsInfo, for "dialogs_info.json".
    static SaveRead<DialogsListDTO> ReadDialogsInfo(bool forceReset);
    /// As ReadLevelsInfo, for "abilities_data.json".
    static SaveRead<AbilitiesListDTO> ReadAbilitiesInfo(bool forceReset);
    /// As ReadLevelsInfo, for "player_data.json".
    static SaveRead<PlayerInfoDTO> ReadPlayerInfo(bool forceReset);
    /// Reads "survival_player_data.json"; without a file (or with no usable player id in
    /// it) there is no record: the survival player is then created on the server.
    static SaveRead<SurvivalPlayerInfoDTO> ReadSurvivalPlayerInfo();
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
    /// entry of `saved` with the same id and saves "levels_data.json". No entry: nothing changes.
    static void UpdateLevelDataFromSO(LevelsListDTO& saved, const LevelSO& levelSO);
    /// Copies wasShowed and saves "dialogs_info.json".
    static void UpdateDialogDataFromSO(DialogsListDTO& saved, const DialogSO& dialogSO);
    /// Copies isAvailableForPurchase and isPurchased and saves "abilities_data.json".
    static void UpdateAbilityDataFromSO(AbilitiesListDTO& saved, const AbilitySO& abilitySO);

    // ---- Story restart ----

    /// Replaces the four story files by the defaults, in the order player, abilities,
    /// dialogs, levels (each read logs its first error, as a missing file does), and
    /// returns what was read. The story state applies it and then calls ResetState.
    static StoryFilesRead ForceReset();
    /// Deletes `preferenceKeys` (the story decides which: the first-appearance, help-panel
    /// and game-mode keys) and then ResetRecords on the lists.
    static void ResetState(std::span<const std::string_view> preferenceKeys, LevelsListSO* levels,
                           DialogsListSO* dialogs, AbilitiesListSO* abilities, const StoryIds& ids);
    /// The record part of ResetState on any record lists (null lists are skipped): every
    /// level and dialog flag false, every ability neither available nor purchased but the
    /// starting ones of `ids` (roles.json): those purchasable available, those owned purchased.
    static void ResetRecords(LevelsListSO* levels, DialogsListSO* dialogs, AbilitiesListSO* abilities,
                             const StoryIds& ids);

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

private:
    static bool WriteSaveText(const std::string& text, std::string_view path);
    static bool WriteResourceText(const std::string& text, std::string_view defaultPath);
};

}  // namespace hb
