// ContentDatabase::Load: read every content file, then resolve the ids that
// records use to name each other into pointers to the records held here.
//
// Sections: reading lists of records; resolving references; per-file loaders.

#include <functional>
#include <map>
#include <set>

#include "persistence/ContentDatabase.h"
#include "persistence/ContentFile.h"
#include "persistence/ContentJson.h"

namespace hb {

// Fills one ContentDatabase in two passes: the readers create the records, then the resolvers turn
// the ids in the source JSON into pointers. Problems go to a shared error list and the work
// carries on with what is left. ContentDatabase befriends this class by name, so it must stay in
// namespace hb to reach the private containers.
class ContentDatabaseLoader {
public:
    ContentDatabaseLoader(ContentDatabase& db, const std::filesystem::path& dir, ContentErrors& errors)
        : db_(db), dir_(dir), errors_(errors) {}

    // Meant for a fresh database: the readers append to the record vectors, and the loops below
    // pair db_.levels_[i] with levels[i]. Records already present would shift that pairing.
    void Run() {
        // Records first, from every file; references afterwards, so any record may
        // name any other whatever the file order.
        auto levels = ReadList<LevelSO>(ContentDatabase::levelsFile, "allGameLevels", "level", db_.levels_);
        auto dialogs = ReadList<DialogSO>(ContentDatabase::dialogsFile, "allDialogs", "dialog", db_.dialogs_);
        auto abilities =
            ReadList<AbilitySO>(ContentDatabase::abilitiesFile, "allAbilities", "ability", db_.abilities_);
        auto survivalAbilities =
            ReadList<SurvivalAbilitySO>(ContentDatabase::survivalAbilitiesFile, "allAbilities",
                                        "survival ability", db_.survivalAbilities_);
        ReadSurvivalLevels();
        auto nodes = ReadNodes();
        ReadTexts();

        // ReadList adds to both vectors together, so index i is the same record in each. When the
        // list could not be read, both are empty and the loop does nothing.
        for (size_t i = 0; i < db_.levels_.size(); ++i) ResolveLevel(*db_.levels_[i], levels[i]);
        for (size_t i = 0; i < db_.dialogs_.size(); ++i) ResolveDialog(*db_.dialogs_[i], dialogs[i]);
        for (size_t i = 0; i < db_.abilities_.size(); ++i) ResolveAbility(*db_.abilities_[i], abilities[i]);
        for (size_t i = 0; i < db_.survivalAbilities_.size(); ++i)
            ResolveSurvivalAbility(*db_.survivalAbilities_[i], survivalAbilities[i]);
        // Null only when the file gave no JSON object. A file without node kinds still gets here,
        // so its help dialogs are examined too.
        if (nodes) ResolveNodeHelpDialogs(*nodes);
        // Roles look records up by id, so this has to come after every list they can name is in
        // the database.
        ReadRoles();

        for (auto& l : db_.levels_) db_.levelsList_.allGameLevels.push_back(l.get());
        for (auto& d : db_.dialogs_) db_.dialogsList_.allDialogs.push_back(d.get());
        for (auto& a : db_.abilities_) db_.abilitiesList_.allAbilities.push_back(a.get());
        for (auto& a : db_.survivalAbilities_) db_.survivalAbilitiesList_.allAbilities.push_back(a.get());
        for (auto& s : db_.survivalLevels_) db_.survivalLevelsList_.push_back(s.get());
    }

private:
    // ---- Reading ----

    std::string FileName(const char* name) const { return (dir_ / name).generic_string(); }

    // Callers pass an empty `record` when the problem concerns the file or one of its top-level
    // members rather than a single record.
    void Error(const char* file, const std::string& record, const std::string& message) {
        errors_.push_back({FileName(file), record, message});
    }

    /// The array member `listName` of the file, or nullopt (with an error) when absent.
    std::optional<Json> ReadArrayMember(const char* file, const char* listName, std::optional<Json>& root) {
        root = ContentFile::ReadObject(dir_ / file, errors_);
        if (!root) return std::nullopt;
        auto it = root->find(listName);
        if (it == root->end()) {
            Error(file, "", std::string("missing the list \"") + listName + "\"");
            return std::nullopt;
        }
        if (!it->is_array()) {
            Error(
                file, "",
                std::string("\"") + listName + "\" should be an array, found " + ContentFile::TypeName(*it));
            return std::nullopt;
        }
        for (auto m = root->begin(); m != root->end(); ++m)
            if (m.key() != listName) Error(file, "", "unknown member \"" + m.key() + "\"");
        return *it;
    }

    /// Reads a list of records with ids; returns each kept record's JSON, in the same
    /// order as `out`, for the reference pass.
    template <class T>
    std::vector<Json> ReadList(const char* file, const char* listName, const std::string& kind,
                               std::vector<std::unique_ptr<T>>& out) {
        std::vector<Json> sources;
        std::optional<Json> root;
        auto list = ReadArrayMember(file, listName, root);
        if (!list) return sources;
        // A default record turned into JSON is the pattern passed to CheckMembers for each item.
        Json expected;
        to_json(expected, T{});
        // For levels this member is handled apart from the JSON conversion: the pattern gets a
        // string under its name here, and the loop below copies the value by hand.
        if constexpr (std::is_same_v<T, LevelSO>) expected[kThirdStarGoalMember] = "";
        // Holds positions in the file, not in `out`; the two differ once a non-object item is
        // skipped. For an object with id 5, a number, then another object with id 5, the last is
        // reported as a duplicate of record #0, while `out` holds the two objects at 0 and 1.
        std::map<int, size_t> firstIndexById;
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& item = (*list)[i];
            if (!item.is_object()) {
                Error(file, kind + " #" + std::to_string(i),
                      std::string("should be an object, found ") + ContentFile::TypeName(item));
                continue;
            }
            auto record = std::make_unique<T>();
            // The record is filled before its members are checked, and it is kept whatever the
            // checks below report: only a non-object item is left out.
            from_json(item, *record);
            if constexpr (std::is_same_v<T, LevelSO>)
                if (auto goal = item.find(kThirdStarGoalMember); goal != item.end() && goal->is_string())
                    record->thirdStarGoal = goal->template get<std::string>();
            std::string name = kind + " " + std::to_string(record->id);
            if (!item.contains("id")) name = kind + " #" + std::to_string(i);
            ContentFile::CheckMembers(item, expected, FileName(file), name, errors_);
            if (!item.contains("id")) Error(file, name, "has no \"id\"");
            // emplace leaves an existing entry alone, so `it` points to the first holder of the id
            // either way. Ids are compared within this one list, so a level and a dialog may share
            // a number.
            auto [it, inserted] = firstIndexById.emplace(record->id, i);
            if (!inserted)
                Error(file, name,
                      "duplicate id " + std::to_string(record->id) + " (also record #" +
                          std::to_string(it->second) + "; only the first receives saved state)");
            if constexpr (std::is_same_v<T, DialogSO>) CheckMessages(file, name, item);
            out.push_back(std::move(record));
            sources.push_back(item);
        }
        return sources;
    }

    void CheckMessages(const char* file, const std::string& dialogName, const Json& dialog) {
        auto it = dialog.find("messages");
        if (it == dialog.end() || !it->is_array()) return;
        Json expected;
        to_json(expected, MessageSO{});
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& m = (*it)[i];
            std::string name = dialogName + " message #" + std::to_string(i);
            if (!m.is_object()) {
                Error(file, name, std::string("should be an object, found ") + ContentFile::TypeName(m));
                continue;
            }
            ContentFile::CheckMembers(m, expected, FileName(file), name, errors_);
        }
    }

    // Survival levels are named by position and chosen later by flag, in FindHideoutLevel and
    // CorporateLevels, so this reader has none of ReadList's id and duplicate checks.
    void ReadSurvivalLevels() {
        const char* file = ContentDatabase::survivalLevelsFile;
        std::optional<Json> root;
        auto list = ReadArrayMember(file, "allSurvivalLevels", root);
        if (!list) return;
        Json expected;
        to_json(expected, SurvivalLevelSO{});
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& item = (*list)[i];
            std::string name = "survival level #" + std::to_string(i);
            if (!item.is_object()) {
                Error(file, name, std::string("should be an object, found ") + ContentFile::TypeName(item));
                continue;
            }
            auto record = std::make_unique<SurvivalLevelSO>();
            from_json(item, *record);
            ContentFile::CheckMembers(item, expected, FileName(file), name, errors_);
            db_.survivalLevels_.push_back(std::move(record));
        }
    }

    /// Reads the node kinds; returns the file's JSON for the help-dialog pass.
    std::optional<Json> ReadNodes() {
        const char* file = ContentDatabase::nodesFile;
        auto root = ContentFile::ReadObject(dir_ / file, errors_);
        if (!root) return std::nullopt;
        for (auto m = root->begin(); m != root->end(); ++m)
            if (m.key() != "nodeKinds" && m.key() != "helpDialogs")
                Error(file, "", "unknown member \"" + m.key() + "\"");
        auto kinds = root->find("nodeKinds");
        if (kinds == root->end() || !kinds->is_object()) {
            Error(file, "", "missing the object \"nodeKinds\"");
            // The root is still returned, so the help-dialog pass runs even with no node kinds;
            // each of its entries then gets an error for naming an unknown kind.
            return root;
        }
        Json expected;
        to_json(expected, NodeSO{});
        for (auto k = kinds->begin(); k != kinds->end(); ++k) {
            std::string name = "node kind \"" + k.key() + "\"";
            if (!k->is_object()) {
                Error(file, name, std::string("should be an object, found ") + ContentFile::TypeName(*k));
                continue;
            }
            auto record = std::make_unique<NodeSO>();
            from_json(*k, *record);
            ContentFile::CheckMembers(*k, expected, FileName(file), name, errors_);
            db_.nodes_.emplace(k.key(), std::move(record));
        }
        return root;
    }

    // Stores each text under its JSON key, which is what FindText searches by. A missing "texts"
    // object ends the read with one error, while non-object entries are dropped one at a time.
    void ReadTexts() {
        const char* file = ContentDatabase::textsFile;
        auto root = ContentFile::ReadObject(dir_ / file, errors_);
        if (!root) return;
        for (auto m = root->begin(); m != root->end(); ++m)
            if (m.key() != "texts") Error(file, "", "unknown member \"" + m.key() + "\"");
        auto texts = root->find("texts");
        if (texts == root->end() || !texts->is_object()) {
            Error(file, "", "missing the object \"texts\"");
            return;
        }
        Json expected;
        to_json(expected, TextLocalizationSO{});
        for (auto t = texts->begin(); t != texts->end(); ++t) {
            std::string name = "text \"" + t.key() + "\"";
            if (!t->is_object()) {
                Error(file, name, std::string("should be an object, found ") + ContentFile::TypeName(*t));
                continue;
            }
            auto record = std::make_unique<TextLocalizationSO>();
            from_json(*t, *record);
            ContentFile::CheckMembers(*t, expected, FileName(file), name, errors_);
            db_.texts_.emplace(t.key(), std::move(record));
        }
    }

    // ---- References ----

    template <class T>
    T* Lookup(int id) const {
        // The branches return different pointer types, so the choice must be made at compile time:
        // `if constexpr` discards those that do not fit T. The last branch takes whatever the
        // others do not, so a new record type needs its own branch here and in KindName.
        if constexpr (std::is_same_v<T, LevelSO>)
            return db_.FindLevel(id);
        else if constexpr (std::is_same_v<T, DialogSO>)
            return db_.FindDialog(id);
        else if constexpr (std::is_same_v<T, AbilitySO>)
            return db_.FindAbility(id);
        else
            return db_.FindSurvivalAbility(id);
    }

    // The word for T in error messages. Its branches must match those of Lookup, so that an error
    // names the collection that was searched.
    template <class T>
    static const char* KindName() {
        if constexpr (std::is_same_v<T, LevelSO>)
            return "level";
        else if constexpr (std::is_same_v<T, DialogSO>)
            return "dialog";
        else if constexpr (std::is_same_v<T, AbilitySO>)
            return "ability";
        else
            return "survival ability";
    }

    /// One reference: an id, or null for none. An id that names no record is an error
    /// and leaves the reference empty.
    template <class T>
    T* ResolveOne(const Json& value, const char* file, const std::string& record, const std::string& member) {
        if (value.is_null()) return nullptr;
        if (!value.is_number_integer()) return nullptr;  // already reported as a wrong type
        int id = value.get<int>();
        T* target = Lookup<T>(id);
        if (!target)
            Error(file, record,
                  member + " names " + KindName<T>() + " " + std::to_string(id) + ", which does not exist");
        return target;
    }

    // An absent member leaves `out` as it was; a present one overwrites it, with nullptr when the
    // value is null or names no record.
    template <class T>
    void ResolveRef(const Json& source, const char* member, T*& out, const char* file,
                    const std::string& record) {
        auto it = source.find(member);
        if (it != source.end()) out = ResolveOne<T>(*it, file, record, member);
    }

    // Keeps file order and drops bad entries one by one, so it never adds a null pointer. With [3,
    // null, 99] and only record 3 existing, `out` gains one pointer and two errors are recorded:
    // null is not an id inside a list, and 99 names nothing.
    template <class T>
    void ResolveList(const Json& source, const char* member, std::vector<T*>& out, const char* file,
                     const std::string& record) {
        auto it = source.find(member);
        if (it == source.end() || !it->is_array()) return;
        for (const Json& v : *it) {
            if (!v.is_number_integer()) {
                Error(file, record,
                      std::string(member) + " should hold ids, found " + ContentFile::TypeName(v));
                continue;
            }
            if (T* target = ResolveOne<T>(v, file, record, member)) out.push_back(target);
        }
    }

    // `src` has to be the JSON this very level was read from, which Run ensures by index. Levels
    // may name each other in a circle, because the targets already exist and are only looked up.
    void ResolveLevel(LevelSO& level, const Json& src) {
        const char* f = ContentDatabase::levelsFile;
        std::string name = "level " + std::to_string(level.id);
        ResolveList(src, "nextLevels", level.nextLevels, f, name);
        ResolveRef(src, "afterLevelDoneDialog", level.afterLevelDoneDialog, f, name);
        ResolveList(src, "afterLevelDoneThroughDialogs", level.afterLevelDoneThroughDialogs, f, name);
        ResolveList(src, "levelToBlockForThisRun", level.levelToBlockForThisRun, f, name);
    }

    void ResolveDialog(DialogSO& dialog, const Json& src) {
        ResolveList(src, "levelsToUnlockOnFinish", dialog.levelsToUnlockOnFinish,
                    ContentDatabase::dialogsFile, "dialog " + std::to_string(dialog.id));
    }

    void ResolveAbility(AbilitySO& ability, const Json& src) {
        ResolveList(src, "abilitiesToUnlock", ability.abilitiesToUnlock, ContentDatabase::abilitiesFile,
                    "ability " + std::to_string(ability.id));
    }

    void ResolveSurvivalAbility(SurvivalAbilitySO& ability, const Json& src) {
        ResolveList(src, "abilitiesToUnlock", ability.abilitiesToUnlock,
                    ContentDatabase::survivalAbilitiesFile, "survival ability " + std::to_string(ability.id));
    }

    void ResolveNodeHelpDialogs(const Json& root) {
        const char* f = ContentDatabase::nodesFile;
        auto help = root.find("helpDialogs");
        if (help == root.end()) return;
        if (!help->is_object()) {
            Error(f, "",
                  std::string("\"helpDialogs\" should be an object, found ") + ContentFile::TypeName(*help));
            return;
        }
        for (auto h = help->begin(); h != help->end(); ++h) {
            std::string name = "help dialog of \"" + h.key() + "\"";
            if (!db_.nodes_.count(h.key()))
                Error(f, name, "names node kind \"" + h.key() + "\", which does not exist");
            // The type is checked here because ResolveOne returns nullptr for a wrong type without
            // recording an error.
            if (!h->is_number_integer() && !h->is_null()) {
                Error(f, name,
                      std::string("should be a dialog id or null, found ") + ContentFile::TypeName(*h));
                continue;
            }
            // Null adds no map entry, and FindNodeHelpDialog then answers nullptr, the same as for
            // an unknown kind.
            if (DialogSO* d = ResolveOne<DialogSO>(*h, f, name, "the help dialog"))
                db_.nodeHelpDialogs_[h.key()] = d;
        }
    }

    // Sends each top-level member to the code for its kind: single records through
    // kContentRoleTable, the rest by name. Members absent from the file leave their part of
    // ContentRoles as constructed.
    void ReadRoles() {
        const char* f = ContentDatabase::rolesFile;
        auto root = ContentFile::ReadObject(dir_ / f, errors_);
        if (!root) return;
        ContentRoles& r = db_.roles_;
        for (auto m = root->begin(); m != root->end(); ++m) {
            std::string name = "role \"" + m.key() + "\"";
            const ContentRoleEntry* entry = nullptr;
            for (const ContentRoleEntry& e : kContentRoleTable)
                if (m.key() == e.name) entry = &e;
            if (entry) {
                // The table entry holds one of several pointer-to-member types. visit calls the
                // lambda with the actual one, so r.*member is a typed slot and Assign deduces from
                // it which record type the id must name.
                std::visit([&](auto member) { Assign(r.*member, *m, name); }, entry->field);
            } else if (m.key() == "mapMessages") {
                ReadMapMessages(*m);
            } else if (m.key() == "tutorialLevels") {
                r.storyIds.tutorialLevels = Ids<LevelSO>(*m, name);
            } else if (m.key() == "actFirstLevels") {
                const std::vector<int> firsts = Ids<LevelSO>(*m, name);
                // A wrong count is an error, yet the ids that fit are still copied. With three
                // slots, a list of two resolved ids sets the first two and leaves the third at its
                // earlier value.
                if (firsts.size() != r.storyIds.actFirstLevels.size())
                    Error(f, name, "should name the first level of each of the 3 acts");
                for (size_t i = 0; i < firsts.size() && i < r.storyIds.actFirstLevels.size(); ++i)
                    r.storyIds.actFirstLevels[i] = firsts[i];
            } else if (m.key() == "harmlessResourcesLevel") {
                // Null or an unknown id leaves the earlier value in place, unlike Assign, which
                // clears its slot.
                if (const LevelSO* level = Role<LevelSO>(*m, name))
                    r.storyIds.harmlessResourcesLevel = level->id;
            } else if (m.key() == "startingAbilities") {
                r.storyIds.startingAbilities = Ids<AbilitySO>(*m, name);
            } else if (m.key() == "startingPurchasableAbilities") {
                r.storyIds.startingPurchasableAbilities = Ids<AbilitySO>(*m, name);
            } else if (m.key() == "circumspectionShieldValue") {
                // The range is tested as int64_t before narrowing to int, so 4294967297 is refused
                // instead of wrapping to 1. Both 1 and 1000 pass; 0 and 1001 are errors and leave
                // the earlier value.
                if (m->is_number_integer() && m->get<int64_t>() > 0 && m->get<int64_t>() <= 1000)
                    r.circumspectionShieldValue = m->get<int>();
                else
                    Error(f, name, "should be a whole number of charges from 1 to 1000");
            } else {
                Error(f, "", "unknown member \"" + m.key() + "\"");
            }
        }
    }

    /// A list of record ids, each of which must exist.
    template <class T>
    std::vector<int> Ids(const Json& value, const std::string& name) {
        std::vector<int> ids;
        if (!value.is_array()) {
            Error(ContentDatabase::rolesFile, name,
                  std::string("should be an array of ids, found ") + ContentFile::TypeName(value));
            return ids;
        }
        // Entries that resolve to nothing are left out, so the result may be shorter than the
        // array. Role reports an unknown id or a wrong type; null is skipped without an error.
        for (const Json& v : value)
            if (const T* record = Role<T>(v, name)) ids.push_back(record->id);
        return ids;
    }

    // T is deduced from the slot, a ContentRoles member reached through the role table. The slot
    // is written in every case, so a null, wrong-typed or unknown value leaves it nullptr.
    template <class T>
    void Assign(T*& slot, const Json& value, const std::string& name) {
        slot = Role<T>(value, name);
    }

    // Checks the type before calling ResolveOne, since ReadRoles makes no CheckMembers pass and
    // ResolveOne would drop a wrong type without an error. Null is accepted and means the role has
    // no record.
    template <class T>
    T* Role(const Json& value, const std::string& name) {
        if (!value.is_number_integer() && !value.is_null()) {
            Error(ContentDatabase::rolesFile, name,
                  std::string("should be an id or null, found ") + ContentFile::TypeName(value));
            return nullptr;
        }
        return ResolveOne<T>(value, ContentDatabase::rolesFile, name, "the role");
    }

    // Builds one MapMessageRole per object in the array, in file order. A member that is absent
    // leaves the default of its field.
    void ReadMapMessages(const Json& list) {
        const char* f = ContentDatabase::rolesFile;
        if (!list.is_array()) {
            Error(f, "",
                  std::string("\"mapMessages\" should be an array, found ") + ContentFile::TypeName(list));
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& m = list[i];
            std::string name = "map message #" + std::to_string(i);
            if (!m.is_object()) {
                Error(f, name, std::string("should be an object, found ") + ContentFile::TypeName(m));
                continue;
            }
            MapMessageRole role;
            for (auto it = m.begin(); it != m.end(); ++it) {
                if (it.key() == "dialog")
                    role.dialog = Role<DialogSO>(*it, name);
                else if (it.key() == "levelCondition")
                    role.levelCondition = Role<LevelSO>(*it, name);
                else if (it.key() == "levelToUnlock")
                    role.levelToUnlock = Role<LevelSO>(*it, name);
                else if (it.key() == "isOnInitial" && it->is_boolean())
                    role.isOnInitial = it->get<bool>();
                else
                    Error(f, name, "unknown or wrong-typed member \"" + it.key() + "\"");
            }
            // A message with faulty members is reported but still added, with those fields empty
            // or at their default.
            db_.roles_.mapMessages.push_back(role);
        }
    }

    // The database and the error list belong to the ContentLoadResult in Load; the loader only
    // refers to them, so it must not outlive that result.
    ContentDatabase& db_;
    std::filesystem::path dir_;
    ContentErrors& errors_;
};

// The loader is a temporary that lives for one statement and writes straight into `result`. The
// returned database is not null even if no file could be read, so callers judge success by ok().
ContentLoadResult ContentDatabase::Load(const std::filesystem::path& dir) {
    ContentLoadResult result;
    result.database = std::make_unique<ContentDatabase>();
    result.database->directory_ = dir;
    ContentDatabaseLoader(*result.database, dir, result.errors).Run();
    // The records sit on the heap, so the pointers made while loading stay valid when ownership
    // moves out with the result.
    return result;
}

}  // namespace hb
