/*
 * Answers lookups over the content records and holds the one database the game runs on. Install
 * places that database in a function-local static and Get reads the same slot, so Get gives null
 * until then. Records with ids are found by a linear scan, keyed ones through a map, and both give
 * null on a miss. The pointers handed out stay owned by the database.
 */
#include "persistence/ContentDatabase.h"

#include "persistence/AbilitySO.h"
#include "persistence/DialogSO.h"
#include "persistence/LevelSO.h"
#include "persistence/NodeSO.h"
#include "persistence/SurvivalAbilitySO.h"
#include "persistence/SurvivalLevelSO.h"
#include "persistence/TextLocalizationSO.h"

namespace hb {

namespace {

std::unique_ptr<ContentDatabase>& InstalledDatabase() {
    static std::unique_ptr<ContentDatabase> database;
    return database;
}

// The scan stops at the first match, so when two records share an id the later one cannot be
// reached this way.
template <class T>
T* FindById(const std::vector<std::unique_ptr<T>>& records, int id) {
    for (const auto& r : records)
        if (r->id == id) return r.get();
    return nullptr;
}

}  // namespace

const std::vector<std::string>& ContentDatabase::RequiredNodeKinds() {
    static const std::vector<std::string> kinds = {
        "empty",       "start",       "core",        "core_act2",   "core_act3",   "core_unbeatable",
        "security_l1", "security_l2", "security_l3", "spider",      "vampire",     "vuln_l1",
        "vuln_l2",     "vuln_l3",     "resource_l1", "resource_l2", "resource_l3", "evidence",
    };
    return kinds;
}

// Constructor and destructor are defined here because the header only forward-declares the record
// types, and unique_ptr needs the complete type to delete one.
ContentDatabase::ContentDatabase() = default;
ContentDatabase::~ContentDatabase() = default;

ContentDatabase* ContentDatabase::Get() {
    return InstalledDatabase().get();
}

void ContentDatabase::Install(std::unique_ptr<ContentDatabase> database) {
    InstalledDatabase() = std::move(database);
}

LevelSO* ContentDatabase::FindLevel(int id) const {
    return FindById(levels_, id);
}
DialogSO* ContentDatabase::FindDialog(int id) const {
    return FindById(dialogs_, id);
}
AbilitySO* ContentDatabase::FindAbility(int id) const {
    return FindById(abilities_, id);
}
SurvivalAbilitySO* ContentDatabase::FindSurvivalAbility(int id) const {
    return FindById(survivalAbilities_, id);
}

// The map's std::less<> comparator lets find take the string_view directly, without building a
// temporary std::string.
NodeSO* ContentDatabase::FindNode(std::string_view kind) const {
    auto it = nodes_.find(kind);
    return it == nodes_.end() ? nullptr : it->second.get();
}

DialogSO* ContentDatabase::FindNodeHelpDialog(std::string_view kind) const {
    auto it = nodeHelpDialogs_.find(kind);
    return it == nodeHelpDialogs_.end() ? nullptr : it->second;
}

const TextLocalizationSO* ContentDatabase::FindText(std::string_view key) const {
    auto it = texts_.find(key);
    return it == texts_.end() ? nullptr : it->second.get();
}

SurvivalLevelSO* ContentDatabase::FindHideoutLevel() const {
    for (const auto& l : survivalLevels_)
        if (l->isHideoutLevel) return l.get();
    return nullptr;
}

std::vector<SurvivalLevelSO*> ContentDatabase::CorporateLevels() const {
    std::vector<SurvivalLevelSO*> out;
    for (const auto& l : survivalLevels_)
        if (l->isCorporateLevel) out.push_back(l.get());
    return out;
}

}  // namespace hb
