// Save files: reading (the copy from the defaults, the corrupt-file rules), writing,
// write-through of record state, the story reset, and the tooling's export/import and
// default writers.

#include "persistence/PersistanceHelper.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <type_traits>
#include <vector>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "persistence/AbilitiesListSO.h"
#include "persistence/AbilitySO.h"
#include "persistence/DialogSO.h"
#include "persistence/DialogsListSO.h"
#include "persistence/LevelSO.h"
#include "persistence/LevelsListSO.h"
#include "persistence/SaveFileRepair.h"
#include "persistence/SaveJson.h"
#include "persistence/StoryIds.h"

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

/// A name beside `file` that nothing else uses: "<name>.corrupt-<UTC time>[-n]".
fs::path CorruptName(const fs::path& file) {
    const std::string base = file.filename().string() + ".corrupt-" + UtcStamp();
    fs::path target = file.parent_path() / base;
    for (int n = 2; Files::Exists(target); ++n)
        target = file.parent_path() / (base + "-" + std::to_string(n));
    return target;
}

/// Moves an unreadable save file out of the way, so the copy from the default cannot
/// overwrite it. Returns the new name, or empty when the file could not be moved.
std::string MoveCorruptFileAside(const fs::path& file) {
    const fs::path target = CorruptName(file);
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) return {};
    return target.filename().string();
}

/// Copies a damaged save file aside before it is repaired in place. Returns the copy's
/// name, or empty when it could not be written (then the file must not be rewritten).
std::string CopyCorruptFileAside(const fs::path& file) {
    auto text = Files::ReadText(file);
    if (!text) return {};
    const fs::path target = CorruptName(file);
    if (Files::WriteTextAtomic(target, *text)) return {};
    return target.filename().string();
}

/// How one file is read: its name, its default, what a first start says (no file yet, an
/// information), the error when the default is missing too, its shape.
struct SaveFile {
    const char* fileName;
    const char* defaultName;  ///< null: the file has no default
    const char* firstStartNote;
    const char* missingDefaultError;
    SaveFileRepair::Shape shape;
};

void CheckPlayerRanges(const Json& document, std::vector<JsonProblem>& problems) {
    auto mode = document.find("gameMode");
    if (mode == document.end() || !mode->is_number_integer()) return;  // a type problem, already listed
    const bool inRange = mode->is_number_unsigned()
                             ? mode->get<uint64_t>() <= static_cast<uint64_t>(PlayerInfoDTO::kHighestGameMode)
                             : mode->get<int64_t>() >= PlayerInfoDTO::kLowestGameMode &&
                                   mode->get<int64_t>() <= PlayerInfoDTO::kHighestGameMode;
    if (!inRange)
        problems.push_back(
            JsonProblem{{JsonPathStep{"gameMode", 0}}, "is out of range (" + mode->dump() + ")"});
}

constexpr SaveFile kLevelsFile{PersistanceHelper::levelsDataFileName,
                               PersistanceHelper::defaultLevelsDataName,
                               "No levels data file yet (a first start): writing the default one",
                               "Cant find default data in resources! You should generate one with Utils menu",
                               {.listMember = "allGameLevels"}};
constexpr SaveFile kDialogsFile{
    PersistanceHelper::dialogsDataFileName,
    PersistanceHelper::defaultDialogsDataName,
    "No dialogs data file yet (a first start): writing the default one",
    "Cant find default data in resources! You should generate one with Utils menu",
    {.listMember = "allDialogs"}};
constexpr SaveFile kAbilitiesFile{
    PersistanceHelper::abilitiesDataFileName,
    PersistanceHelper::defaultAbilitiesDataName,
    "No abilities data file yet (a first start): writing the default one",
    "Cant find abilities default data in resources! You should generate one with Utils menu",
    {.listMember = "allAbilities"}};
constexpr SaveFile kPlayerFile{
    PersistanceHelper::playerDataFileName,
    PersistanceHelper::defaultPlayerDataName,
    "No player data file yet (a first start): writing the default one",
    "Cant find player default data in resources! You should generate one with Utils menu",
    {.listMember = nullptr, .extraChecks = &CheckPlayerRanges}};
constexpr SaveFile kSurvivalPlayerFile{PersistanceHelper::survivalPlayerDataFileName, nullptr, "", "", {}};

fs::path DefaultPath(const char* defaultName) {
    return Files::ResourcePath() / "defaults" / (std::string(defaultName) + ".json");
}

/// The default's document, or nullopt (missing or unreadable: no error logged here).
std::optional<Json> ReadDefaultDocument(const char* defaultName) {
    if (!defaultName) return std::nullopt;
    const fs::path path = DefaultPath(defaultName);
    if (!Files::Exists(path)) return std::nullopt;
    JsonParse parsed = ReadJsonFile(path);
    if (!parsed || !parsed.value->is_object()) return std::nullopt;
    return std::move(parsed.value);
}

/// The record of a document; a list's entries that are not records with an id are left
/// out (a stray value must not become an entry for id 0).
template <class T>
T RecordFrom(Json document, const SaveFile& file) {
    if (file.shape.listMember) DropEntriesWithoutId(document, file.shape.listMember);
    T record{};
    from_json(document, record);
    return record;
}

/// What reading an existing save file gave.
template <class T>
struct ExistingRead {
    std::optional<T> record;  ///< nullopt: treat the file as missing
    std::string error;        ///< logged already
    bool mayRewrite = true;   ///< false when a damaged file could not be copied aside
};

/// Reads a save file that exists. Unreadable: moved aside, no record. Damaged values:
/// copied aside, reported by field, repaired and (when the copy exists) written back.
template <class T>
ExistingRead<T> ReadExistingSaveFile(const fs::path& path, const SaveFile& file, const char* fallback) {
    ExistingRead<T> out;
    const std::string name = path.filename().string();
    JsonParse parsed = ReadJsonFile(path);
    if (!parsed || !parsed.value->is_object()) {
        // The reader's error names the file already ("<name>: <reason>"): keep the reason.
        std::string why = parsed ? "not a JSON object" : parsed.error;
        if (why.rfind(name + ": ", 0) == 0) why.erase(0, name.size() + 2);
        const std::string kept = MoveCorruptFileAside(path);
        out.error = kept.empty() ? "Save file " + name + " is not readable (" + why +
                                       ") and could not be set aside; " + fallback
                                 : "Save file " + name + " is not readable (" + why + "); kept it as " +
                                       kept + " and " + fallback;
        Log::Error(out.error);
        return out;
    }
    Json& document = *parsed.value;
    const std::vector<JsonProblem> problems = SaveFileRepair::FindProblems<T>(document, file.shape);
    if (problems.empty()) {
        out.record = RecordFrom<T>(std::move(document), file);
        return out;
    }

    // The bad file is kept before anything rewrites it.
    const std::string kept = CopyCorruptFileAside(path);
    const std::string what = SaveFileRepair::Describe(document, problems, file.shape);
    if constexpr (std::is_same_v<T, SurvivalPlayerInfoDTO>) {
        if (SaveFileRepair::HasProblemAt(problems, "id")) {
            // Without its id the record names nobody: the file is treated as missing.
            if (!kept.empty()) {
                std::error_code ec;
                fs::remove(path, ec);
            }
            out.error = "Save file " + name + " has values the game cannot use: " + what +
                        (kept.empty() ? "; it could not be set aside" : "; kept it as " + kept) + " and " +
                        fallback;
            Log::Error(out.error);
            return out;
        }
    }
    std::optional<Json> defaults = ReadDefaultDocument(file.defaultName);
    SaveFileRepair::Repair(document, problems, defaults ? &*defaults : nullptr, file.shape);
    out.record = RecordFrom<T>(std::move(document), file);
    if (kept.empty()) {
        out.mayRewrite = false;
        out.error = "Save file " + name + " has values the game cannot use: " + what +
                    "; it could not be copied aside, so it is left as it is and the readable values are used";
        Log::Error(out.error);
        return out;
    }
    out.error = "Save file " + name + " has values the game cannot use: " + what + "; kept it as " + kept +
                (defaults ? " and took those values from the default" : " and reset those values") +
                ", keeping every readable value";
    Log::Error(out.error);
    PersistanceHelper::SaveToFile(*out.record, file.fileName);
    return out;
}

template <class Entry>
Entry* FirstEntryWithId(std::vector<Entry>& entries, int id) {
    for (Entry& e : entries)
        if (e.id == id) return &e;
    return nullptr;
}

std::vector<LevelDTO>& Entries(LevelsListDTO& l) {
    return l.allGameLevels;
}
std::vector<DialogDTO>& Entries(DialogsListDTO& l) {
    return l.allDialogs;
}
std::vector<AbilityDTO>& Entries(AbilitiesListDTO& l) {
    return l.allAbilities;
}

/// A save written before the content grew has no entry for the new levels, dialogs or
/// upgrades, and a write-through for a record without an entry saves nothing: the
/// progress on everything new would be lost at every start. Such entries are added
/// from the default file (the state of a new story) and the save is rewritten.
template <class T>
void AddEntriesNewInTheDefault(T& saved, const SaveFile& file, bool mayRewrite) {
    if constexpr (!std::is_same_v<T, PlayerInfoDTO>) {
        std::optional<Json> document = ReadDefaultDocument(file.defaultName);
        if (!document) return;
        T defaults = RecordFrom<T>(std::move(*document), file);
        auto& entries = Entries(saved);
        int added = 0;
        for (const auto& d : Entries(defaults)) {
            if (FirstEntryWithId(entries, d.id)) continue;
            entries.push_back(d);
            ++added;
        }
        if (added == 0) return;
        Log::Info("Added " + std::to_string(added) + " new entries from " + file.defaultName + " to " +
                  file.fileName);
        if (mayRewrite) PersistanceHelper::SaveToFile(saved, file.fileName);
    }
}

/// One story file: the file itself (repaired if need be, completed with the entries new in
/// the default), or (missing, unreadable or forced) its default, which is then saved as
/// the file. Without a usable default there is no record.
template <class T>
SaveRead<T> ReadStoryFile(const SaveFile& file, bool forceReset) {
    const fs::path path = Files::PersistentDataPath() / file.fileName;
    SaveRead<T> out;
    if (!forceReset && Files::Exists(path)) {
        ExistingRead<T> saved = ReadExistingSaveFile<T>(path, file, "starting from the default");
        out.error = saved.error;
        if (saved.record) {
            AddEntriesNewInTheDefault(*saved.record, file, saved.mayRewrite);
            out.record = std::move(saved.record);
            return out;
        }
    }
    // A first start has no file yet (and a reset or an unreadable file ends here too, with
    // its own line logged above): no error.
    Log::Info(file.firstStartNote);
    const fs::path defaultPath = DefaultPath(file.defaultName);
    std::optional<Json> defaults;
    if (Files::Exists(defaultPath)) {
        JsonParse parsed = ReadJsonFile(defaultPath);
        if (parsed && parsed.value->is_object())
            defaults = std::move(parsed.value);
        else
            Log::Error("Default resource " + std::string(file.defaultName) +
                       " is not usable: " + (parsed ? "not a JSON object" : parsed.error));
    }
    if (!defaults) {
        Log::Error(file.missingDefaultError);
        out.error = file.missingDefaultError;
        return out;
    }
    out.record = RecordFrom<T>(std::move(*defaults), file);
    PersistanceHelper::SaveToFile(*out.record, file.fileName);
    return out;
}

}  // namespace

// ---- Reading ----

SaveRead<LevelsListDTO> PersistanceHelper::ReadLevelsInfo(bool forceReset) {
    Log::Info(Files::PersistentDataPath().string());
    return ReadStoryFile<LevelsListDTO>(kLevelsFile, forceReset);
}

SaveRead<DialogsListDTO> PersistanceHelper::ReadDialogsInfo(bool forceReset) {
    return ReadStoryFile<DialogsListDTO>(kDialogsFile, forceReset);
}

SaveRead<AbilitiesListDTO> PersistanceHelper::ReadAbilitiesInfo(bool forceReset) {
    return ReadStoryFile<AbilitiesListDTO>(kAbilitiesFile, forceReset);
}

SaveRead<PlayerInfoDTO> PersistanceHelper::ReadPlayerInfo(bool forceReset) {
    return ReadStoryFile<PlayerInfoDTO>(kPlayerFile, forceReset);
}

SaveRead<SurvivalPlayerInfoDTO> PersistanceHelper::ReadSurvivalPlayerInfo() {
    const fs::path path = Files::PersistentDataPath() / survivalPlayerDataFileName;
    SaveRead<SurvivalPlayerInfoDTO> out;
    if (Files::Exists(path)) {
        ExistingRead<SurvivalPlayerInfoDTO> saved =
            ReadExistingSaveFile<SurvivalPlayerInfoDTO>(path, kSurvivalPlayerFile, "treating it as missing");
        out.error = saved.error;
        out.record = std::move(saved.record);
    }
    if (!out.record) Log::Info("You never create a survival user before");
    return out;
}

int PersistanceHelper::ReadMessagesInfo(DialogsListSO& allDialogsSO) {
    const fs::path path = Files::PersistentDataPath() / exportDialogsFileName;
    if (!Files::Exists(path)) {
        Log::Error("Cant find " + path.string() + " to import message texts from");
        return 0;
    }
    JsonParse parsed = ReadJsonFile(path);
    if (!parsed || !parsed.value->is_object()) {
        Log::Error(path.string() + " is not a JSON object (" + (parsed ? "another value" : parsed.error) +
                   "); no message text imported");
        return 0;
    }
    MessageForExportListDTO list;
    from_json(*parsed.value, list);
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

bool PersistanceHelper::SaveLevelsToFile(const LevelsListDTO& list) {
    return SaveToFile(list, levelsDataFileName);
}
bool PersistanceHelper::SaveDialogsToFile(const DialogsListDTO& list) {
    return SaveToFile(list, dialogsDataFileName);
}
bool PersistanceHelper::SaveAbilitiesToFile(const AbilitiesListDTO& list) {
    return SaveToFile(list, abilitiesDataFileName);
}
bool PersistanceHelper::SavePlayerInfoToFile(const PlayerInfoDTO& info) {
    return SaveToFile(info, playerDataFileName);
}
bool PersistanceHelper::SaveSurvivalPlayerInfoToFile(const SurvivalPlayerInfoDTO& info) {
    return SaveToFile(info, survivalPlayerDataFileName);
}
bool PersistanceHelper::ExportMessagesToFile(const MessageForExportListDTO& list) {
    return SaveToFile(list, exportDialogsFileName);
}

// ---- Write-through ----

void PersistanceHelper::UpdateLevelDataFromSO(LevelsListDTO& saved, const LevelSO& levelSO) {
    Log::Info("Updating level data from levelSO: " + std::to_string(levelSO.id));
    LevelDTO* entry = FirstEntryWithId(saved.allGameLevels, levelSO.id);
    if (!entry) return;
    entry->isAvailable = levelSO.isAvailable;
    entry->isComplete = levelSO.isComplete;
    entry->isUnlocked = levelSO.isUnlocked;
    entry->blockedForThisRun = levelSO.blockedForThisRun;
    entry->starWon = levelSO.stars.won;
    entry->starNoAlert = levelSO.stars.noAlert;
    entry->starGoal = levelSO.stars.goal;
    SaveLevelsToFile(saved);
}

void PersistanceHelper::UpdateDialogDataFromSO(DialogsListDTO& saved, const DialogSO& dialogSO) {
    Log::Info("Updating dialog data from dialogSO: " + std::to_string(dialogSO.id));
    DialogDTO* entry = FirstEntryWithId(saved.allDialogs, dialogSO.id);
    if (!entry) return;
    entry->wasShowed = dialogSO.wasShowed;
    SaveDialogsToFile(saved);
}

void PersistanceHelper::UpdateAbilityDataFromSO(AbilitiesListDTO& saved, const AbilitySO& abilitySO) {
    Log::Info("Updating ability data from abilitySO: " + std::to_string(abilitySO.id));
    AbilityDTO* entry = FirstEntryWithId(saved.allAbilities, abilitySO.id);
    if (!entry) return;
    entry->isAvailableForPurchase = abilitySO.isAvailableForPurchase;
    entry->isPurchased = abilitySO.isPurchased;
    SaveAbilitiesToFile(saved);
}

// ---- Story restart ----

StoryFilesRead PersistanceHelper::ForceReset() {
    StoryFilesRead read;
    read.player = ReadPlayerInfo(true);
    read.abilities = ReadAbilitiesInfo(true);
    read.dialogs = ReadDialogsInfo(true);
    read.levels = ReadLevelsInfo(true);
    return read;
}

void PersistanceHelper::ResetState(std::span<const std::string_view> preferenceKeys, LevelsListSO* levels,
                                   DialogsListSO* dialogs, AbilitiesListSO* abilities, const StoryIds& ids) {
    for (std::string_view key : preferenceKeys) Preferences::DeleteKey(key);
    ResetRecords(levels, dialogs, abilities, ids);
}

void PersistanceHelper::ResetRecords(LevelsListSO* levels, DialogsListSO* dialogs, AbilitiesListSO* abilities,
                                     const StoryIds& ids) {
    if (levels)
        for (LevelSO* level : levels->allGameLevels) {
            if (!level) continue;
            level->isComplete = false;
            level->isAvailable = false;
            level->isUnlocked = false;
            level->blockedForThisRun = false;  // isAlwaysVictory is content, not state
            // The stars are the player's record of the level: a story restart keeps them.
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
            if (ids.IsStartingPurchasableAbility(ability->id)) ability->isAvailableForPurchase = true;
            if (ids.IsStartingAbility(ability->id)) ability->isPurchased = true;
        }
    }
}

// ---- Content tooling ----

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
