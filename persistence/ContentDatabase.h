#pragma once
// Every authored content record, loaded once from the content folder.
//
// The database owns the records for the life of the process. Records are shared
// and changed in place as the game goes on (level and dialog flags, ability
// levels), and every reference between records points at the very objects held
// here, so components may keep plain pointers to records (LevelSO*, DialogSO*...):
// they stay valid as long as the database lives, which for the game's database
// (Get()) is until the process ends.
//
// Files (each mirrors its list record; references are written as ids, a missing
// single reference as null):
//   levels.json               {"allGameLevels": [LevelSO...]}
//   dialogs.json              {"allDialogs": [DialogSO with "messages": [MessageSO...]...]}
//   abilities.json            {"allAbilities": [AbilitySO...]}
//   survival_abilities.json   {"allAbilities": [SurvivalAbilitySO...]} (also the game server's catalogue)
//   survival_levels.json      {"allSurvivalLevels": [SurvivalLevelSO...]}
//   nodes.json                {"nodeKinds": {"<kind>": NodeSO...}, "helpDialogs": {"<kind>": dialog id...}}
//   texts.json                {"texts": {"<key>": TextLocalizationSO...}}
//   roles.json                which records the scenes wire in (ContentRoles)
//   defaults/*.json           the read-only default save files

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/AbilitiesListSO.h"
#include "persistence/ContentError.h"
#include "persistence/ContentRoles.h"
#include "persistence/DialogsListSO.h"
#include "persistence/LevelsListSO.h"
#include "persistence/SurvivalAbilitiesListSO.h"

namespace hb {

struct AbilitySO;
struct DialogSO;
struct LevelSO;
struct NodeSO;
struct SurvivalAbilitySO;
struct SurvivalLevelSO;
struct TextLocalizationSO;

class ContentDatabase;

/// What loading a content folder gave: the records (always, as much as could be read)
/// and every problem met on the way.
struct ContentLoadResult {
    std::unique_ptr<ContentDatabase> database;
    ContentErrors errors;
    bool ok() const { return errors.empty(); }
};

class ContentDatabase {
public:
    static constexpr const char* levelsFile = "levels.json";
    static constexpr const char* dialogsFile = "dialogs.json";
    static constexpr const char* abilitiesFile = "abilities.json";
    static constexpr const char* survivalAbilitiesFile = "survival_abilities.json";
    static constexpr const char* survivalLevelsFile = "survival_levels.json";
    static constexpr const char* nodesFile = "nodes.json";
    static constexpr const char* textsFile = "texts.json";
    static constexpr const char* rolesFile = "roles.json";

    /// The node kinds every level needs, one per node template of the generator.
    static const std::vector<std::string>& RequiredNodeKinds();

    ContentDatabase();
    ~ContentDatabase();
    ContentDatabase(const ContentDatabase&) = delete;
    ContentDatabase& operator=(const ContentDatabase&) = delete;

    /// Loads every content file of `dir`. Records that cannot be read are left out,
    /// references that do not resolve are dropped, and each such problem is an error;
    /// the database holds whatever could be read.
    static ContentLoadResult Load(const std::filesystem::path& dir);

    /// The database the game runs on, or nullptr before Install.
    static ContentDatabase* Get();
    /// Makes `database` the game's database. Call once at start (tests may call it
    /// again between cases: pointers into the previous database die with it).
    static void Install(std::unique_ptr<ContentDatabase> database);

    // The list records, in authored order.
    LevelsListSO& Levels() { return levelsList_; }
    DialogsListSO& Dialogs() { return dialogsList_; }
    AbilitiesListSO& Abilities() { return abilitiesList_; }
    SurvivalAbilitiesListSO& SurvivalAbilities() { return survivalAbilitiesList_; }
    const LevelsListSO& Levels() const { return levelsList_; }
    const DialogsListSO& Dialogs() const { return dialogsList_; }
    const AbilitiesListSO& Abilities() const { return abilitiesList_; }
    const SurvivalAbilitiesListSO& SurvivalAbilities() const { return survivalAbilitiesList_; }
    const std::vector<SurvivalLevelSO*>& SurvivalLevels() const { return survivalLevelsList_; }
    const ContentRoles& Roles() const { return roles_; }

    /// First record with the id (the one that receives saved state), or nullptr.
    LevelSO* FindLevel(int id) const;
    DialogSO* FindDialog(int id) const;
    AbilitySO* FindAbility(int id) const;
    SurvivalAbilitySO* FindSurvivalAbility(int id) const;
    /// The node kind by key ("empty", "core_act2", "security_l1", ...), or nullptr.
    NodeSO* FindNode(std::string_view kind) const;
    /// The help dialog shown on a long press of a node of that kind, or nullptr.
    DialogSO* FindNodeHelpDialog(std::string_view kind) const;
    /// The interface text by key, or nullptr.
    const TextLocalizationSO* FindText(std::string_view key) const;
    /// The first survival blueprint marked as a hideout, or nullptr.
    SurvivalLevelSO* FindHideoutLevel() const;
    /// Every survival blueprint marked as a corporate level, in authored order.
    std::vector<SurvivalLevelSO*> CorporateLevels() const;

    const std::map<std::string, std::unique_ptr<NodeSO>, std::less<>>& NodeKinds() const { return nodes_; }
    const std::map<std::string, std::unique_ptr<TextLocalizationSO>, std::less<>>& Texts() const {
        return texts_;
    }

    /// The content folder this database was loaded from.
    const std::filesystem::path& Directory() const { return directory_; }

private:
    friend class ContentDatabaseLoader;

    std::filesystem::path directory_;
    std::vector<std::unique_ptr<LevelSO>> levels_;
    std::vector<std::unique_ptr<DialogSO>> dialogs_;
    std::vector<std::unique_ptr<AbilitySO>> abilities_;
    std::vector<std::unique_ptr<SurvivalAbilitySO>> survivalAbilities_;
    std::vector<std::unique_ptr<SurvivalLevelSO>> survivalLevels_;
    std::map<std::string, std::unique_ptr<NodeSO>, std::less<>> nodes_;
    std::map<std::string, DialogSO*, std::less<>> nodeHelpDialogs_;
    std::map<std::string, std::unique_ptr<TextLocalizationSO>, std::less<>> texts_;

    LevelsListSO levelsList_;
    DialogsListSO dialogsList_;
    AbilitiesListSO abilitiesList_;
    SurvivalAbilitiesListSO survivalAbilitiesList_;
    std::vector<SurvivalLevelSO*> survivalLevelsList_;
    ContentRoles roles_;
};

}  // namespace hb
