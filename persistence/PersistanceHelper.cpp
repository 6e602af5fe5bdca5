// Save files: reading (with the copy from the defaults and the corrupt-file rule),
// writing, write-through of record state, the story reset, and the tooling's
// export/import and default writers.

#include "persistence/PersistanceHelper.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <type_traits>
#include <vector>

#include "core/GameManager.h"
#include "core/PreferenceKeys.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "persistence/AbilitiesListSO.h"
#include "persistence/AbilitySO.h"
#include "persistence/DialogSO.h"
#include "persistence/DialogsListSO.h"
#include "persistence/LevelSO.h"
#include "persistence/LevelsListSO.h"
#include "survival/SurvivalGameManager.h"

namespace hb {

namespace fs = std::filesystem;

namespace {

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

/// Moves an unreadable save file out of the way under a name nothing else uses, so
/// the copy from the default cannot overwrite it. Returns the new name, or empty when
/// the file could not be moved.
std::string KeepCorruptFile(const fs::path& file) {
    const std::string base = file.filename().string() + ".corrupt-" + UtcStamp();
    fs::path target = file.parent_path() / base;
    for (int n = 2; Files::Exists(target); ++n) target = file.parent_path() / (base + "-" + std::to_string(n));
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) return {};
    return target.filename().string();
}

/// How one story file is read: its name, its default, its two error texts.
struct StoryFile {
    const char* fileName;
    const char* defaultName;
    const char* missingFileError;
    const char* missingDefaultError;
};

constexpr StoryFile kLevelsFile{PersistanceHelper::levelsDataFileName, PersistanceHelper::defaultLevelsDataName,
                                "Cant find levels data file. Trying to copy one from resources",
                                "Cant find default data in resources! You should generate one with Utils menu"};
constexpr StoryFile kDialogsFile{PersistanceHelper::dialogsDataFileName, PersistanceHelper::defaultDialogsDataName,
                                 "Cant find dialogs data file. Trying to copy one from resources",
                                 "Cant find default data in resources! You should generate one with Utils menu"};
constexpr StoryFile kAbilitiesFile{
    PersistanceHelper::abilitiesDataFileName, PersistanceHelper::defaultAbilitiesDataName,
    "Cant find abilities data file. Trying to copy one from resources",
    "Cant find abilities default data in resources! You should generate one with Utils menu"};
constexpr StoryFile kPlayerFile{PersistanceHelper::playerDataFileName, PersistanceHelper::defaultPlayerDataName,
                                "Cant find player data file. Trying to copy one from resources",
                                "Cant find player default data in resources! You should generate one with Utils menu"};

/// The saved record of a save file that exists, or nullopt when it is missing or had to
/// be set aside as unreadable (then it is treated as missing).
template <class T>
std::optional<T> ReadExistingSaveFile(const fs::path& path, const char* fallback) {
    if (!Files::Exists(path)) return std::nullopt;
    auto text = Files::ReadText(path);
    std::optional<T> record = text ? T::CreateFromJSON(*text) : std::nullopt;
    if (record) return record;
    const std::string name = path.filename().string();
    const std::string kept = KeepCorruptFile(path);
    if (kept.empty())
        Log::Error("Save file " + name + " is not readable and could not be set aside; " + fallback);
    else
        Log::Error("Save file " + name + " is not readable; kept it as " + kept + " and " + fallback);
    return std::nullopt;
}

template <class Entry>
Entry* FirstEntryWithId(std::vector<Entry>& entries, int id) {
    for (Entry& e : entries)
        if (e.id == id) return &e;
    return nullptr;
}

/// The record of a default resource, or nullopt when it is missing or unreadable.
template <class T>
std::optional<T> ReadDefaultRecord(const char* defaultName) {
    auto text = PersistanceHelper::LoadDefaultResource(defaultName);
    return text ? T::CreateFromJSON(*text) : std::nullopt;
}

std::vector<LevelDTO>& Entries(LevelsListDTO& l) { return l.allGameLevels; }
std::vector<DialogDTO>& Entries(DialogsListDTO& l) { return l.allDialogs; }
std::vector<AbilityDTO>& Entries(AbilitiesListDTO& l) { return l.allAbilities; }

/// A save written before the content grew has no entry for the new levels, dialogs or
/// upgrades, and a write-through for a record without an entry saves nothing: the
/// progress on everything new would be lost at every start. Such entries are added
/// from the default file (the state of a new story) and the save is rewritten.
template <class T>
void AddEntriesNewInTheDefault(T& saved, const StoryFile& file) {
    if constexpr (!std::is_same_v<T, PlayerInfoDTO>) {
        std::optional<T> defaults = ReadDefaultRecord<T>(file.defaultName);
        if (!defaults) return;
        auto& entries = Entries(saved);
        int added = 0;
        for (const auto& d : Entries(*defaults)) {
            if (FirstEntryWithId(entries, d.id)) continue;
            entries.push_back(d);
            ++added;
        }
        if (added == 0) return;
        Log::Info("Added " + std::to_string(added) + " new entries from " + file.defaultName + " to " + file.fileName);
        PersistanceHelper::SaveToFile(saved, file.fileName);
    }
}

/// One story file into `apply`: the file itself (completed with the entries new in the
/// default), or (missing, unreadable or forced) its default, which is then saved as the
/// file. Without a usable default nothing is applied.
template <class T, class Apply>
void ReadStoryFile(const StoryFile& file, bool forceReset, Apply apply) {
    const fs::path path = Files::PersistentDataPath() / file.fileName;
    if (!forceReset) {
        if (auto saved = ReadExistingSaveFile<T>(path, "starting from the default")) {
            AddEntriesNewInTheDefault(*saved, file);
            apply(*saved);
            return;
        }
    }
    Log::Error(file.missingFileError);
    auto text = PersistanceHelper::LoadDefaultResource(file.defaultName);
    std::optional<T> defaults = text ? T::CreateFromJSON(*text) : std::nullopt;
    if (!defaults) {
        if (text) Log::Error(std::string("Default resource ") + file.defaultName + " is not a JSON object");
        Log::Error(file.missingDefaultError);
        return;
    }
    apply(*defaults);
    PersistanceHelper::SaveToFile(*defaults, file.fileName);
}

GameManager* LiveGameManager(const char* operation) {
    GameManager* gm = GameManager::instance.Get();
    if (!gm) Log::Error(std::string(operation) + " called without a GameManager");
    return gm;
}

}  // namespace

// ---- Reading ----

void PersistanceHelper::ReadLevelsInfo(bool forceReset) {
    Log::Info(Files::PersistentDataPath().string());
    GameManager* gm = LiveGameManager("ReadLevelsInfo");
    if (!gm) return;
    ReadStoryFile<LevelsListDTO>(kLevelsFile, forceReset, [gm](const LevelsListDTO& l) { gm->allGameLevels = l; });
}

void PersistanceHelper::ReadDialogsInfo(bool forceReset) {
    GameManager* gm = LiveGameManager("ReadDialogsInfo");
    if (!gm) return;
    ReadStoryFile<DialogsListDTO>(kDialogsFile, forceReset, [gm](const DialogsListDTO& d) { gm->allDialogsDTO = d; });
}

void PersistanceHelper::ReadAbilitiesInfo(bool forceReset) {
    GameManager* gm = LiveGameManager("ReadAbilitiesInfo");
    if (!gm) return;
    ReadStoryFile<AbilitiesListDTO>(kAbilitiesFile, forceReset,
                                    [gm](const AbilitiesListDTO& a) { gm->abilitiesListDTO = a; });
}

void PersistanceHelper::ReadPlayerInfo(bool forceReset) {
    GameManager* gm = LiveGameManager("ReadPlayerInfo");
    if (!gm) return;
    ReadStoryFile<PlayerInfoDTO>(kPlayerFile, forceReset, [gm](const PlayerInfoDTO& p) { gm->SetPlayerInfo(p); });
}

void PersistanceHelper::ReadSurvivalPlayerInfo() {
    const fs::path path = Files::PersistentDataPath() / survivalPlayerDataFileName;
    auto info = ReadExistingSaveFile<SurvivalPlayerInfoDTO>(path, "treating it as missing");
    if (!info) {
        Log::Info("You never create a survival user before");
        return;
    }
    SurvivalGameManager* sgm = SurvivalGameManager::instance.Get();
    if (!sgm) {
        Log::Error("ReadSurvivalPlayerInfo called without a SurvivalGameManager");
        return;
    }
    sgm->SetPlayerInfo(*info);
}

int PersistanceHelper::ReadMessagesInfo(DialogsListSO& allDialogsSO) {
    const fs::path path = Files::PersistentDataPath() / exportDialogsFileName;
    auto text = Files::ReadText(path);
    if (!text) {
        Log::Error("Cant find " + path.string() + " to import message texts from");
        return 0;
    }
    auto parsed = ParseJson(*text);
    if (!parsed || !parsed->is_object()) {
        Log::Error(path.string() + " is not a JSON object; no message text imported");
        return 0;
    }
    MessageForExportListDTO list;
    from_json(*parsed, list);
    int changed = 0;
    for (const MessageForExportDTO& entry : list.allMessages) {
        DialogSO* dialog = nullptr;
        for (DialogSO* d : allDialogsSO.allDialogs)
            if (d && d->id == entry.dialogId) {
                dialog = d;
                break;
            }
        if (!dialog) continue;
        for (MessageSO& m : dialog->messages) {
            if (m.id != entry.id) continue;
            if (m.content != entry.content || m.contentRu != entry.contentRu) ++changed;
            m.content = entry.content;
            m.contentRu = entry.contentRu;
            break;
        }
    }
    return changed;
}

// ---- Writing ----

namespace {

bool WriteTextLogged(const fs::path& file, const std::string& text) {
    if (auto error = Files::WriteTextAtomic(file, text)) {
        Log::Error("Cant save " + file.string() + ": " + *error);
        return false;
    }
    return true;
}

}  // namespace

bool PersistanceHelper::WriteSaveText(const std::string& text, std::string_view path) {
    return WriteTextLogged(Files::PersistentDataPath() / fs::path(path), text);
}

bool PersistanceHelper::WriteResourceText(const std::string& text, std::string_view defaultPath) {
    return WriteTextLogged(Files::ResourcePath() / "defaults" / fs::path(defaultPath), text);
}

bool PersistanceHelper::SaveLevelsToFile(const LevelsListDTO& list) { return SaveToFile(list, levelsDataFileName); }
bool PersistanceHelper::SaveDialogsToFile(const DialogsListDTO& list) { return SaveToFile(list, dialogsDataFileName); }
bool PersistanceHelper::SaveAbilitiesToFile(const AbilitiesListDTO& list) {
    return SaveToFile(list, abilitiesDataFileName);
}
bool PersistanceHelper::SavePlayerInfoToFile(const PlayerInfoDTO& info) { return SaveToFile(info, playerDataFileName); }
bool PersistanceHelper::SaveSurvivalPlayerInfoToFile(const SurvivalPlayerInfoDTO& info) {
    return SaveToFile(info, survivalPlayerDataFileName);
}
bool PersistanceHelper::ExportMessagesToFile(const MessageForExportListDTO& list) {
    return SaveToFile(list, exportDialogsFileName);
}

// ---- Write-through ----

void PersistanceHelper::UpdateLevelDataFromSO(const LevelSO& levelSO) {
    Log::Info("Updating level data from levelSO: " + std::to_string(levelSO.id));
    GameManager* gm = LiveGameManager("UpdateLevelDataFromSO");
    if (!gm) return;
    LevelDTO* entry = FirstEntryWithId(gm->allGameLevels.allGameLevels, levelSO.id);
    if (!entry) return;
    entry->isAvailable = levelSO.isAvailable;
    entry->isComplete = levelSO.isComplete;
    entry->isUnlocked = levelSO.isUnlocked;
    entry->blockedForThisRun = levelSO.blockedForThisRun;
    SaveLevelsToFile(gm->allGameLevels);
}

void PersistanceHelper::UpdateDialogDataFromSO(const DialogSO& dialogSO) {
    Log::Info("Updating dialog data from dialogSO: " + std::to_string(dialogSO.id));
    GameManager* gm = LiveGameManager("UpdateDialogDataFromSO");
    if (!gm) return;
    DialogDTO* entry = FirstEntryWithId(gm->allDialogsDTO.allDialogs, dialogSO.id);
    if (!entry) return;
    entry->wasShowed = dialogSO.wasShowed;
    SaveDialogsToFile(gm->allDialogsDTO);
}

void PersistanceHelper::UpdateAbilityDataFromSO(const AbilitySO& abilitySO) {
    Log::Info("Updating ability data from abilitySO: " + std::to_string(abilitySO.id));
    GameManager* gm = LiveGameManager("UpdateAbilityDataFromSO");
    if (!gm) return;
    AbilityDTO* entry = FirstEntryWithId(gm->abilitiesListDTO.allAbilities, abilitySO.id);
    if (!entry) return;
    entry->isAvailableForPurchase = abilitySO.isAvailableForPurchase;
    entry->isPurchased = abilitySO.isPurchased;
    SaveAbilitiesToFile(gm->abilitiesListDTO);
}

// ---- Story restart ----

void PersistanceHelper::ForceReset() {
    ReadPlayerInfo(true);
    ReadAbilitiesInfo(true);
    ReadDialogsInfo(true);
    ReadLevelsInfo(true);
    ResetState();
}

void PersistanceHelper::ResetState() {
    // "firstSystemAlertShown", the language and the audio settings survive a restart.
    Preferences::DeleteKey(prefs::kLevelHelpPanelAppeared);
    for (std::string_view type : {"empty", "resource", "security", "vulnareability", "core", "spider", "vampire"})
        Preferences::DeleteKey(prefs::NodeShownKeyOf(type));
    Preferences::DeleteKey(prefs::kGameMode);

    GameManager* gm = LiveGameManager("ResetState");
    if (!gm) return;
    ResetRecords(gm->allGameLevelsSO, gm->allDialogsSO, gm->allAbilitiesSO);
}

void PersistanceHelper::ResetRecords(LevelsListSO* levels, DialogsListSO* dialogs, AbilitiesListSO* abilities) {
    if (levels)
        for (LevelSO* level : levels->allGameLevels) {
            if (!level) continue;
            level->isComplete = false;
            level->isAvailable = false;
            level->isUnlocked = false;
            level->blockedForThisRun = false;  // isAlwaysVictory is content, not state
        }
    if (dialogs)
        for (DialogSO* dialog : dialogs->allDialogs)
            if (dialog) dialog->wasShowed = false;
    if (abilities) {
        for (AbilitySO* ability : abilities->allAbilities) {
            if (!ability) continue;
            ability->isAvailableForPurchase = false;
            ability->isPurchased = false;
        }
        for (AbilitySO* ability : abilities->allAbilities) {
            if (!ability) continue;
            if (ability->id == 3) ability->isAvailableForPurchase = true;
            if (ability->id == 0 || ability->id == 200) ability->isPurchased = true;
        }
    }
}

// ---- Content tooling ----

std::optional<std::string> PersistanceHelper::LoadDefaultResource(std::string_view name) {
    return Files::ReadText(Files::ResourcePath() / "defaults" / (std::string(name) + ".json"));
}

bool PersistanceHelper::SaveLevelsToResources(const LevelsListDTO& list) {
    return SaveToResources(list, defaultLevelsDataFileName);
}
bool PersistanceHelper::SaveDialogsToResources(const DialogsListDTO& list) {
    return SaveToResources(list, defaultDialogsDataFileName);
}
bool PersistanceHelper::SavePlayerInfoToResources(const PlayerInfoDTO& info) {
    return SaveToResources(info, defaultPlayerDataFileName);
}
bool PersistanceHelper::SaveAbilitiesToResources(const AbilitiesListDTO& list) {
    return SaveToResources(list, defaultAbilitiesDataFileName);
}
bool PersistanceHelper::SaveSurvivalAbilitiesToResources(const SurvivalAbilitiesListDTO& list) {
    return SaveToResources(list, defaultSurvivalAbilitiesDataFileName);
}
bool PersistanceHelper::SaveSurvivalPlayerInfoToResources(const SurvivalPlayerInfoDTO& info) {
    return SaveToFile(info, defaultSurvivalPlayerDataFileName);
}

}  // namespace hb
