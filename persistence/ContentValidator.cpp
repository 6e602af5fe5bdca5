// What content must hold beyond being readable, and the agreement between the
// default save files and the records' reset state.
//
// Sections: helpers; levels; dialogs; abilities; survival; nodes and texts; defaults.

#include "persistence/ContentValidator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "net/NodeCounts.h"
#include "persistence/AbilitiesListDTO.h"
#include "persistence/ContentDatabase.h"
#include "persistence/ContentFile.h"
#include "persistence/ContentJson.h"
#include "persistence/DialogsListDTO.h"
#include "persistence/LevelsListDTO.h"
#include "persistence/PersistanceHelper.h"
#include "persistence/PlayerInfoDTO.h"

namespace hb {

namespace {

namespace fs = std::filesystem;

// ---- Helpers ----

class Checker {
public:
    // Keeps references only, so the database and the error list must outlive the checker.
    // FindSprites has to run before the first call of Sprite; until then spritesFound_ is false
    // and pictures are passed over.
    Checker(const ContentDatabase& db, ContentErrors& errors) : db_(db), errors_(errors) {}

    // Builds the path with forward slashes on every platform, so messages read the same
    // everywhere.
    std::string File(const char* name) const { return (db_.Directory() / name).generic_string(); }

    void Error(const char* file, const std::string& record, const std::string& message) {
        errors_.push_back({File(file), record, message});
    }

    /// A text pair is fine in both languages or in neither.
    void Languages(const char* file, const std::string& record, const char* field, const std::string& en,
                   const char* fieldRu, const std::string& ru) {
        // The two tests exclude each other, so a pair gives at most one error, and it names the
        // empty field. Two empty texts pass here; BothLanguages is the stricter check.
        if (en.empty() && !ru.empty())
            Error(file, record, std::string(field) + " is empty while " + fieldRu + " is not");
        if (!en.empty() && ru.empty())
            Error(file, record, std::string(fieldRu) + " is empty while " + field + " is not");
    }
    /// A text the player always sees: written in both languages.
    void BothLanguages(const char* file, const std::string& record, const char* field, const std::string& en,
                       const char* fieldRu, const std::string& ru) {
        if (en.empty() && ru.empty())
            Error(file, record,
                  std::string(field) + " and " + fieldRu + " are both empty (the player sees this text)");
        else
            Languages(file, record, field, en, fieldRu, ru);
    }

    /// The picture an upgrade card shows: an SVG of the sprite folder.
    void Sprite(const char* file, const std::string& record, const std::string& image) {
        // An empty name is left to the callers, which report it themselves. Without a sprite
        // folder nothing is looked up, so the author gets one error about the folder, not one for
        // each card.
        if (image.empty() || !spritesFound_) return;
        std::error_code ec;
        // With the error_code argument a file system failure counts as a missing picture and does
        // not throw.
        if (!fs::is_regular_file(sprites_ / (image + ".svg"), ec))
            Error(file, record,
                  "abilityImage \"" + image + "\" has no sprite (" +
                      (sprites_ / (image + ".svg")).generic_string() + " is missing)");
    }
    /// Looks for the sprite folder: HEXBREACH_ASSETS_DIR, else assets/ beside the content folder.
    void FindSprites() {
        // A variable that is set but empty counts as unset. For the content folder game/content
        // the fallback is game/assets/sprites.
        const char* env = std::getenv("HEXBREACH_ASSETS_DIR");
        const fs::path assets = env && *env ? fs::path(env) : db_.Directory().parent_path() / "assets";
        sprites_ = assets / "sprites";
        std::error_code ec;
        spritesFound_ = fs::is_directory(sprites_, ec);
        if (!spritesFound_)
            Error(ContentDatabase::abilitiesFile, "",
                  "no sprite folder at " + sprites_.generic_string() +
                      ": the pictures named by abilityImage cannot be checked");
    }

    /// Typed nodes a level asks for must fit in the maze the grid grows (about 70 % of
    /// the cells, with the start and the core): the generator's random picks need
    /// empty cells to land on.
    void NodeCountsFit(const char* file, const std::string& record, int w, int h, const NodeCounts& n,
                       int evidence) {
        const int sec = n.securityNodesCount, sec2 = n.securityNodesL2Count, sec3 = n.securityNodesL3Count;
        const int vul = n.vulnerabilityNodesCount, vul2 = n.vulnerabilityNodesL2Count;
        const int vul3 = n.vulnerabilityNodesL3Count, res = n.resourceNodesCount,
                  res2 = n.resourceNodesL2Count;
        const int res3 = n.resourceNodesL3Count, spider = n.spiderNodesCount, vampire = n.vampireNodesCount;
        const int counts[] = {sec, sec2, sec3, vul, vul2, vul3, res, res2, res3, evidence, spider, vampire};
        // Negative counts are refused before any sum is built, because a count of -10 would make
        // room for ten nodes too many and hide an overfull grid. One message covers all twelve
        // counts.
        for (int c : counts)
            if (c < 0) {
                Error(file, record, "node counts must not be negative");
                return;
            }
        // Both sides are tested on their own: -5 by -5 has the product 25 and would pass for a
        // real grid. The return keeps the size comparison from running on such numbers.
        if (w <= 0 || h <= 0) {
            Error(file, record, "gridWidth and gridHeight must be above 0");
            return;
        }
        // Rounds to the nearest whole cell: a 10x10 grid gives 70, a 6x6 grid gives 25 (from
        // 25.2).
        const int mazeCells = static_cast<int>(std::nearbyint(static_cast<float>(w * h) * 0.7f));
        // The generator places the level-2 and level-3 vulnerabilities and resources on
        // top of the totals that already include them.
        const long long typed = 2LL + sec + sec2 + sec3 + vul + 2LL * vul2 + 2LL * vul3 + res + 2LL * res2 +
                                2LL * res3 + evidence;
        // Example: 10 security nodes, 6 vulnerabilities of which 2 are level 2, and 5 resources
        // make 2 + 10 + 6 + 4 + 5 = 27. That fits the 70 cells of a 10x10 grid but not the 25 of a
        // 6x6 one. The sum starts with 2LL so that it is computed in 64 bits throughout. Spiders
        // and vampires are left out because they are measured against the security nodes below.
        if (typed > mazeCells)
            Error(file, record,
                  "asks for " + std::to_string(typed) + " typed nodes (start and core included) but a " +
                      std::to_string(w) + "x" + std::to_string(h) + " grid grows a maze of about " +
                      std::to_string(mazeCells) + " cells");
        // Vampires are limited by the level-1 security nodes alone, spiders by all three levels:
        // with 3, 2 and 0 security nodes, 3 vampires and 5 spiders are the most allowed.
        if (vampire > sec) Error(file, record, "vampireNodesCount is above securityNodesCount");
        if (spider > sec + sec2 + sec3) Error(file, record, "spiderNodesCount is above the security nodes");
    }

    const ContentDatabase& db_;
    ContentErrors& errors_;
    fs::path sprites_;
    bool spritesFound_ = false;
};

// Gives the record label used in messages, such as "level 7". Content records and default save
// entries share it, so both are named alike in a report.
std::string Name(const char* kind, int id) {
    return std::string(kind) + " " + std::to_string(id);
}

// ---- Levels ----

void CheckLevels(Checker& c, const ContentDatabase& db) {
    const char* f = ContentDatabase::levelsFile;
    // The levels roles.json names for the story's rules (the loader reported unknown ids).
    struct Fixed {
        // A level that a rule refers to by id, with the act it must belong to and the words that
        // describe it in an error.
        int id;
        int act;
        std::string role;
    };
    const StoryIds& ids = db.Roles().storyIds;
    std::vector<Fixed> fixed;
    // All tutorial levels are expected in act 1. The number in the message is the position in the
    // list, counted from 0.
    for (size_t i = 0; i < ids.tutorialLevels.size(); ++i)
        fixed.push_back({ids.tutorialLevels[i], 1, "tutorial level #" + std::to_string(i)});
    for (int act = 1; act <= 3; ++act)
        fixed.push_back({ids.FirstLevelOfAct(act), act, "the first level of act " + std::to_string(act)});
    if (ids.tutorialLevels.empty())
        c.Error(ContentDatabase::rolesFile, "role \"tutorialLevels\"", "is not set");
    if (!ids.IsTutorialLevel(ids.harmlessResourcesLevel))
        c.Error(ContentDatabase::rolesFile, "role \"harmlessResourcesLevel\"",
                "must be one of the tutorialLevels");
    // A level can stand here under two roles, for instance as a tutorial level and as the first of
    // act 1, and is then checked for each. An id without a level is blamed on the roles file, a
    // wrong act on the levels file.
    for (const Fixed& x : fixed) {
        const LevelSO* level = db.FindLevel(x.id);
        if (!level)
            c.Error(ContentDatabase::rolesFile, "", "no level is " + x.role);
        else if (level->actId != x.act)
            c.Error(f, Name("level", x.id),
                    "is " + x.role + " and must have actId " + std::to_string(x.act) + ", not " +
                        std::to_string(level->actId));
    }
    for (const LevelSO* level : db.Levels().allGameLevels) {
        const std::string n = Name("level", level->id);
        if (level->actId < 1 || level->actId > 3) c.Error(f, n, "actId must be 1, 2 or 3");
        if (level->title.empty()) c.Error(f, n, "has no title");
        c.BothLanguages(f, n, "title", level->title, "titleRU", level->titleRU);
        c.BothLanguages(f, n, "description", level->description, "descriptionRU", level->descriptionRU);
        // Compares only whether the two texts are empty, so one message serves both directions.
        if (level->blackoutText.empty() != level->blackoutTextRU.empty())
            c.Error(f, n, "blackoutText and blackoutTextRU must be filled in both languages or in neither");
        // A last level is recognised by its empty nextLevels; CheckStoryGraph uses the same sign
        // to find the end of the story.
        if (!level->blackoutText.empty() && !level->nextLevels.empty())
            c.Error(f, n, "has a blackoutText but is not a last level (its nextLevels are not empty)");
        // ContentRecordsHelper later writes saved state into these same fields, and a level
        // without a saved entry keeps what was authored here.
        if (level->isComplete || level->isAvailable || level->isUnlocked || level->blockedForThisRun)
            c.Error(f, n, "state flags must be authored as a story restart leaves them (all false)");
        // Comparing pointers is enough because references point at the database's own records.
        // Only a direct link to itself is reported; a longer loop of levels is not an error here.
        for (const LevelSO* next : level->nextLevels)
            if (next == level) c.Error(f, n, "nextLevels names the level itself");
        for (const LevelSO* blocked : level->levelToBlockForThisRun)
            if (blocked == level) c.Error(f, n, "levelToBlockForThisRun names the level itself");
        // Story level records author no evidence count, hence the 0; survival levels pass their
        // own.
        c.NodeCountsFit(f, n, level->gridWidth, level->gridHeight, *level, 0);
        if (level->alertBudgetBonus < 0) c.Error(f, n, "alertBudgetBonus must not be negative");
        // The stash test runs only for a recognised word. With "stashes" and resource counts 0, 0
        // and 0 there would be nothing to collect; "health" needs no further condition.
        if (!IsThirdStarGoalWord(level->thirdStarGoal))
            c.Error(f, n,
                    "thirdStarGoal must be \"stashes\", \"health\" or absent, not \"" + level->thirdStarGoal +
                        "\"");
        else if (level->thirdStarGoal == kThirdStarGoalStashes &&
                 level->resourceNodesCount + level->resourceNodesL2Count + level->resourceNodesL3Count == 0)
            c.Error(f, n, "thirdStarGoal \"stashes\" needs a stash in the level (a star nobody can miss)");
    }
}

// ---- Dialogs ----

void CheckDialogs(Checker& c, const ContentDatabase& db) {
    const char* f = ContentDatabase::dialogsFile;
    for (const DialogSO* dialog : db.Dialogs().allDialogs) {
        const std::string n = Name("dialog", dialog->id);
        if (dialog->messages.empty()) c.Error(f, n, "has no messages (the dialog panel cannot open it)");
        // The enum is turned back into an int so that a number with no matching enumerator can be
        // caught by the range test. The same is done for the reward and the author.
        const int type = static_cast<int>(dialog->dialogType);
        if (type < 0 || type > 1) c.Error(f, n, "dialogType must be 0 (single) or 1 (multiple)");
        const int reward = static_cast<int>(dialog->rewardType);
        if (reward < 0 || reward > 3) c.Error(f, n, "rewardType must be 0 to 3");
        if (dialog->wasShowed)
            c.Error(f, n, "wasShowed must be authored false (the state a story restart leaves)");
        // A new set for each dialog: two dialogs may use the same message id, two messages of one
        // dialog may not.
        std::set<int> messageIds;
        for (size_t i = 0; i < dialog->messages.size(); ++i) {
            const MessageSO& m = dialog->messages[i];
            const std::string mn = n + " message " + std::to_string(m.id);
            if (!messageIds.insert(m.id).second) c.Error(f, mn, "duplicate message id within the dialog");
            // Indexes must run from 0 without gaps in the order of the array. Swapping two
            // messages without renumbering them gives two errors, one for each.
            if (m.index != static_cast<int>(i))
                c.Error(f, mn,
                        "index is " + std::to_string(m.index) + " but the message is at position " +
                            std::to_string(i));
            const int author = static_cast<int>(m.author);
            if (author < 0 || author > 7) c.Error(f, mn, "author must be 0 to 7");
            // A message without text in either language gets its own error. The else keeps
            // Languages for pairs in which at least one side is filled.
            if (m.content.empty() && m.contentRu.empty())
                c.Error(f, mn, "has no text");
            else
                c.Languages(f, mn, "content", m.content, "contentRu", m.contentRu);
            // A title may be missing in both languages. CheckRoles asks for more where a map
            // message shows the title of a dialog's first message.
            c.Languages(f, mn, "title", m.title, "titleRu", m.titleRu);
        }
    }
}

// ---- Abilities ----

void CheckAbilities(Checker& c, const ContentDatabase& db) {
    const char* f = ContentDatabase::abilitiesFile;
    const StoryIds& ids = db.Roles().storyIds;
    // An empty list is reported once here; without this the author would only see flag errors on
    // single abilities, which do not point to the cause.
    if (ids.startingAbilities.empty())
        c.Error(ContentDatabase::rolesFile, "role \"startingAbilities\"", "is not set");
    if (ids.startingPurchasableAbilities.empty())
        c.Error(ContentDatabase::rolesFile, "role \"startingPurchasableAbilities\"", "is not set");
    for (const AbilitySO* a : db.Abilities().allAbilities) {
        const std::string n = Name("ability", a->id);
        if (a->title.empty()) c.Error(f, n, "has no title");
        if (a->abilityImage.empty()) c.Error(f, n, "has no abilityImage");
        // Does nothing for an empty image name, which the line above has just reported.
        c.Sprite(f, n, a->abilityImage);
        c.BothLanguages(f, n, "title", a->title, "titleRU", a->titleRU);
        c.BothLanguages(f, n, "description", a->description, "descriptionRU", a->descriptionRU);
        if (a->currencyCost < 0) c.Error(f, n, "currencyCost must not be negative");
        if (a->actRestriction < 0 || a->actRestriction > 3) c.Error(f, n, "actRestriction must be 0 to 3");
        for (const AbilitySO* u : a->abilitiesToUnlock)
            if (u == a) c.Error(f, n, "abilitiesToUnlock names the ability itself");
        // The expected flags come from the roles file, not from the record. An ability listed only
        // in startingAbilities must have isPurchased true and isAvailableForPurchase false; one in
        // neither list must have both false. ValidateDefaults applies the same rule to the default
        // save file, so a change to the lists affects both places.
        const bool purchased = ids.IsStartingAbility(a->id);
        const bool available = ids.IsStartingPurchasableAbility(a->id);
        if (a->isPurchased != purchased || a->isAvailableForPurchase != available)
            c.Error(f, n,
                    "state flags must be authored as a story restart leaves them (the startingAbilities of "
                    "roles.json purchased, its startingPurchasableAbilities available, every other neither)");
    }
}

// ---- Survival ----

void CheckSurvival(Checker& c, const ContentDatabase& db) {
    const char* fa = ContentDatabase::survivalAbilitiesFile;
    for (const SurvivalAbilitySO* a : db.SurvivalAbilities().allAbilities) {
        const std::string n = Name("survival ability", a->id);
        if (a->title.empty()) c.Error(fa, n, "has no title");
        if (a->abilityImage.empty()) c.Error(fa, n, "has no abilityImage");
        c.Sprite(fa, n, a->abilityImage);
        c.BothLanguages(fa, n, "title", a->title, "titleRU", a->titleRU);
        c.BothLanguages(fa, n, "description", a->description, "descriptionRU", a->descriptionRU);
        // Zero is refused as well, unlike for story abilities: every multiple of it would be zero.
        if (a->currencyCost <= 0) c.Error(fa, n, "currencyCost must be above 0 (prices are multiples of it)");
        // ContentRecordsHelper overwrites this value with the listed level, but an ability the
        // list leaves out keeps the authored one.
        if (a->level != 0) c.Error(fa, n, "level must be authored 0 (the server sets the levels)");
    }
    const char* fl = ContentDatabase::survivalLevelsFile;
    const auto& levels = db.SurvivalLevels();
    for (size_t i = 0; i < levels.size(); ++i) {
        const SurvivalLevelSO* l = levels[i];
        // Survival level records author no id, so a message names them by their position in the
        // list, counted from 0.
        const std::string n = "survival level #" + std::to_string(i);
        if (l->title.empty()) c.Error(fl, n, "has no title");
        c.BothLanguages(fl, n, "title", l->title, "titleRU", l->titleRU);
        c.BothLanguages(fl, n, "description", l->description, "descriptionRU", l->descriptionRU);
        if (l->isHideoutLevel && l->isCorporateLevel)
            c.Error(fl, n, "cannot be both a hideout and a corporate level");
        // Evidence nodes take up cells like the other typed nodes, so they count toward the size
        // of the maze.
        c.NodeCountsFit(fl, n, l->gridWidth, l->gridHeight, *l, l->evidenceNodesCount);
    }
    if (!db.FindHideoutLevel()) c.Error(fl, "", "no blueprint has isHideoutLevel (the hideout needs one)");
    if (db.CorporateLevels().empty()) c.Error(fl, "", "no blueprint has isCorporateLevel");
}

// ---- Nodes and texts ----

void CheckNodes(Checker& c, const ContentDatabase& db) {
    const char* f = ContentDatabase::nodesFile;
    const auto& required = ContentDatabase::RequiredNodeKinds();
    // Two passes are needed: this one finds required kinds that were not authored, the next finds
    // authored kinds that are not required or have the wrong flags.
    for (const std::string& kind : required)
        if (!db.FindNode(kind)) c.Error(f, "", "missing node kind \"" + kind + "\"");
    for (const auto& [kind, node] : db.NodeKinds()) {
        const std::string n = "node kind \"" + kind + "\"";
        // An unknown kind has no expected flags, so one error is enough and the remaining tests
        // are skipped.
        if (std::find(required.begin(), required.end(), kind) == required.end()) {
            c.Error(f, n, "is not a node template of the level generator");
            continue;
        }
        // The lambda captures through a new name because C++17 does not let a lambda capture a
        // structured binding directly. rfind with position 0 looks only at the start of the
        // string, which makes it a prefix test.
        auto starts = [&k = kind](const char* prefix) { return k.rfind(prefix, 0) == 0; };
        // isSpider and isVampire do not make a node hackable by themselves; the branches below
        // also demand hiddenDanger for those kinds.
        const bool hackable = node->hiddenDanger || node->hiddenHealth || node->isCore || node->isResource;
        // Stays empty while the flags suit the kind; otherwise it holds the text for the single
        // error after the chain. A new kind needs its own branch here, or its flags go unchecked.
        std::string want;
        if (kind == "empty" || kind == "start") {
            if (hackable) want = "none of hiddenDanger, hiddenHealth, isCore, isResource";
        } else if (kind == "spider") {
            if (!node->hiddenDanger || !node->isSpider || node->isVampire) want = "hiddenDanger and isSpider";
        } else if (kind == "vampire") {
            if (!node->hiddenDanger || !node->isVampire || node->isSpider)
                want = "hiddenDanger and isVampire";
        } else if (starts("security")) {
            // A security node must not carry the spider or vampire flag, since each of those has a
            // kind of its own above.
            if (!node->hiddenDanger || node->isSpider || node->isVampire) want = "hiddenDanger only";
        } else if (starts("vuln")) {
            if (!node->hiddenHealth) want = "hiddenHealth";
        } else if (starts("resource")) {
            if (!node->isResource) want = "isResource";
        } else if (starts("core")) {
            if (!node->isCore) want = "isCore";
        } else if (kind == "evidence") {
            if (!hackable || node->evidenceValue <= 0) want = "a hackable flag and evidenceValue above 0";
        }
        if (!want.empty()) c.Error(f, n, "must set " + want);
        // Independent of the flag test, so one node can get both errors. "empty" and "start" nodes
        // with the right flags are not hackable and may have no health.
        if (hackable && node->nodeHealth <= 0)
            c.Error(f, n, "nodeHealth must be above 0 for a node that is hacked");
    }
}

void CheckTexts(Checker& c, const ContentDatabase& db) {
    for (const auto& [key, text] : db.Texts())
        c.BothLanguages(ContentDatabase::textsFile, "text \"" + key + "\"", "content", text->content,
                        "contentRu", text->contentRu);
}

// ---- Defaults ----

/// A default save file read strictly: every member and entry checked against its
/// record, then read as the game reads it.
template <class T, class Entry>
std::optional<T> ReadDefaultFile(const fs::path& dir, const char* fileName, const char* listMember,
                                 ContentErrors& errors) {
    // Returns nothing when the file cannot be used at all or its list is missing. Wrong or unknown
    // members only add errors; the file is still read, so the comparison with the records runs as
    // well and the author sees both kinds of problem at once.
    const fs::path file = dir / "defaults" / fileName;
    auto json = ContentFile::ReadObject(file, errors);
    if (!json) return std::nullopt;
    const std::string name = file.generic_string();
    // A default-constructed object written as JSON serves as the pattern, so a member added to the
    // type's JSON form is checked without any change here.
    Json expected;
    to_json(expected, T{});
    ContentFile::CheckMembers(*json, expected, name, "", errors);
    // The player file has no list and passes null; its Entry type is then never used.
    if (listMember) {
        auto it = json->find(listMember);
        // Stopping here also keeps MatchEntries from reporting every record as having no entry
        // when the real cause is one missing list.
        if (it == json->end() || !it->is_array()) {
            errors.push_back({name, "", std::string("missing the list \"") + listMember + "\""});
            return std::nullopt;
        }
        Json entryExpected;
        to_json(entryExpected, Entry{});
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& e = (*it)[i];
            const std::string n = "entry #" + std::to_string(i);
            // The order of the tests matters: reading "id" from a const object that lacks it is
            // undefined behaviour, so contains has to come first. A bad entry is skipped, and the
            // ones after it are still checked.
            if (!e.is_object() || !e.contains("id") || !e["id"].is_number_integer()) {
                errors.push_back({name, n, "should be an object with an integer \"id\""});
                continue;
            }
            ContentFile::CheckMembers(e, entryExpected, name, n, errors);
        }
    }
    // Written out as text again because CreateFromJSON takes a string.
    return T::CreateFromJSON(json->dump());
}

template <class Entry, class Record, class Check>
void MatchEntries(const std::vector<Entry>& entries, const std::vector<Record*>& records,
                  const std::string& file, const char* kind, ContentErrors& errors, Check check) {
    // Counts the entries for each id, including ids that have no record.
    std::map<int, int> seen;
    for (const Entry& e : entries) {
        const std::string n = Name(kind, e.id);
        // Testing for exactly 2 reports a repeated id once: three entries for level 7 give one
        // error. The remaining checks still run for each of the three.
        if (++seen[e.id] == 2) errors.push_back({file, n, "has more than one entry"});
        const Record* record = nullptr;
        // Takes the first record with the id, the same choice ContentRecordsHelper makes when it
        // applies a save. The list must not contain null pointers, as they are not tested here.
        for (const Record* r : records)
            if (r->id == e.id) {
                record = r;
                break;
            }
        if (!record) {
            errors.push_back({file, n, std::string("has no ") + kind + " record in the content"});
            continue;
        }
        check(e, *record, n);
    }
    // The opposite direction: records that no entry names. count is used for the lookup because
    // operator[] would add the id to the map.
    for (const Record* r : records)
        if (!seen.count(r->id))
            errors.push_back({file, Name(kind, r->id),
                              std::string("has no entry (a new story would keep the ") + kind +
                                  "'s flags from the previous one)"});
}

// ---- Roles and the story graph ----

void CheckRoles(Checker& c, const ContentDatabase& db) {
    const char* f = ContentDatabase::rolesFile;
    const ContentRoles& r = db.Roles();
    // Walks the same table as the loader, so a new role is checked as soon as it is listed there.
    // consoleDialog is the one role marked as not required.
    for (const ContentRoleEntry& role : kContentRoleTable)
        if (role.required && !role.Get(r))
            c.Error(f, "role \"" + std::string(role.name) + "\"", "is not set");
    for (size_t i = 0; i < r.mapMessages.size(); ++i) {
        const MapMessageRole& m = r.mapMessages[i];
        const std::string n = "map message #" + std::to_string(i);
        // The chain has to begin with the null test because the later branches read through
        // m.dialog. A dialog without messages is passed over here, as CheckDialogs already reports
        // it.
        if (!m.dialog || !m.levelCondition || !m.levelToUnlock)
            c.Error(f, n, "needs a dialog, a levelCondition and a levelToUnlock");
        else if (m.dialog->dialogType != DialogType::single)
            c.Error(f, n,
                    "dialog " + std::to_string(m.dialog->id) +
                        " is not single: the map never shows it as an e-mail");
        else if (!m.dialog->messages.empty())  // the e-mail shows its first message with a subject
            c.BothLanguages(
                ContentDatabase::dialogsFile,
                Name("dialog", m.dialog->id) + " message " + std::to_string(m.dialog->messages.front().id),
                "title", m.dialog->messages.front().title, "titleRu", m.dialog->messages.front().titleRu);
    }
}

/// Every level must be reachable in a story run, and the story must have an end.
void CheckStoryGraph(Checker& c, const ContentDatabase& db) {
    const char* f = ContentDatabase::levelsFile;
    std::set<const LevelSO*> reached;
    std::vector<const LevelSO*> todo;
    auto reach = [&](const LevelSO* l) {
        // A level is queued only when it is new to the set, so the walk ends even if nextLevels
        // form a loop. Null is accepted because a map message may lack its level, which CheckRoles
        // reports.
        if (l && reached.insert(l).second) todo.push_back(l);
    };
    reach(db.Roles().defaultCurrentLevel);
    // Every dialog counts as one that can be read, and a map message counts whatever its
    // levelCondition is. The walk therefore finds levels that nothing leads to, not conditions
    // that can never be met.
    for (const DialogSO* d : db.Dialogs().allDialogs)
        for (const LevelSO* l : d->levelsToUnlockOnFinish) reach(l);
    for (const MapMessageRole& m : db.Roles().mapMessages) reach(m.levelToUnlock);
    // If the walk starts from A, A leads to B and B to C, all three are reached; a level D that
    // nobody names stays out and is reported below.
    while (!todo.empty()) {
        const LevelSO* l = todo.back();
        todo.pop_back();
        for (const LevelSO* next : l->nextLevels) reach(next);
    }
    // A defeat in normal difficulty relocks the act and reopens only its first level; from
    // there the act is replayed along nextLevels. A level that only a dialog or an e-mail
    // unlocks is then lost for the run (dialogs are read once), and if it was the branch
    // that blocked its sibling, the run has nowhere left to go.
    std::set<const LevelSO*> followsALevel;
    // Holds each level that some level names as its next, whether or not that level can itself be
    // reached.
    for (const LevelSO* l : db.Levels().allGameLevels)
        for (const LevelSO* next : l->nextLevels) followsALevel.insert(next);
    const StoryIds& ids = db.Roles().storyIds;
    bool hasEnd = false;
    for (const LevelSO* l : db.Levels().allGameLevels) {
        // An unreachable level gets only this error. A reachable one must also be open to a
        // replay: it follows another level, is a tutorial level, or is the first of its act.
        if (!reached.count(l))
            c.Error(f, Name("level", l->id),
                    "can never be unlocked (no level, dialog or map message leads to it)");
        else if (!followsALevel.count(l) && !ids.IsTutorialLevel(l->id) &&
                 ids.FirstLevelOfAct(l->actId) != l->id)
            c.Error(f, Name("level", l->id),
                    "is unlocked only by a dialog or an e-mail: after a defeat in normal difficulty relocks "
                    "act " +
                        std::to_string(l->actId) +
                        ", nothing unlocks it again (list it in a level's nextLevels)");
        // One level without successors is enough. Whether it can be reached is not asked again,
        // since the test above reports that for every level.
        hasEnd = hasEnd || l->nextLevels.empty();
    }
    // An empty level list is not called endless; there is no story in it to judge.
    if (!db.Levels().allGameLevels.empty() && !hasEnd)
        c.Error(f, "", "no level has empty nextLevels: the story never ends");
}

}  // namespace

ContentErrors ContentValidator::ValidateRecords(const ContentDatabase& database) {
    ContentErrors errors;
    // The checker writes straight into `errors`, so each check below adds to the same list and
    // their order is the order of the report.
    Checker c(database, errors);
    // Must come before CheckAbilities and CheckSurvival, which look up pictures in the folder
    // found here.
    c.FindSprites();
    CheckLevels(c, database);
    CheckDialogs(c, database);
    CheckAbilities(c, database);
    CheckSurvival(c, database);
    CheckNodes(c, database);
    CheckTexts(c, database);
    CheckRoles(c, database);
    CheckStoryGraph(c, database);
    return errors;
}

}  // namespace hb

namespace hb {

ContentErrors ContentValidator::ValidateDefaults(const ContentDatabase& database,
                                                 const fs::path& contentDir) {
    ContentErrors errors;
    // Builds the same path text as ReadDefaultFile, so errors from reading and from comparing name
    // the file alike.
    auto file = [&](const char* name) { return (contentDir / "defaults" / name).generic_string(); };

    // Each of the four files is handled on its own: one that cannot be read adds its error and
    // skips its block, and the others are still compared.
    if (auto levels = ReadDefaultFile<LevelsListDTO, LevelDTO>(
            contentDir, PersistanceHelper::defaultLevelsDataFileName, "allGameLevels", errors)) {
        const std::string f = file(PersistanceHelper::defaultLevelsDataFileName);
        MatchEntries(
            levels->allGameLevels, database.Levels().allGameLevels, f, "level", errors,
            [&](const LevelDTO& e, const LevelSO& r, const std::string& n) {
                if (e.isAvailable || e.isComplete || e.isUnlocked || e.blockedForThisRun)
                    errors.push_back({f, n, "flags must all be false, as a story restart leaves them"});
                // The act is stored a second time in the save entry, so moving a level to another
                // act in the content leaves this copy behind until the defaults are written again.
                if (e.actId != r.actId)
                    errors.push_back({f, n,
                                      "actId is " + std::to_string(e.actId) + " but the level is in act " +
                                          std::to_string(r.actId) + " (the defeat rule reads it)"});
                // Only these two texts are compared; a changed Russian text is not noticed here.
                if (e.title != r.title || e.description != r.description)
                    errors.push_back(
                        {f, n, "title or description differs from the level (run write-defaults)"});
            });
    }
    if (auto dialogs = ReadDefaultFile<DialogsListDTO, DialogDTO>(
            contentDir, PersistanceHelper::defaultDialogsDataFileName, "allDialogs", errors)) {
        const std::string f = file(PersistanceHelper::defaultDialogsDataFileName);
        MatchEntries(
            dialogs->allDialogs, database.Dialogs().allDialogs, f, "dialog", errors,
            [&](const DialogDTO& e, const DialogSO&, const std::string& n) {
                if (e.wasShowed)
                    errors.push_back({f, n, "wasShowed must be false, as a story restart leaves it"});
            });
    }
    if (auto abilities = ReadDefaultFile<AbilitiesListDTO, AbilityDTO>(
            contentDir, PersistanceHelper::defaultAbilitiesDataFileName, "allAbilities", errors)) {
        const std::string f = file(PersistanceHelper::defaultAbilitiesDataFileName);
        MatchEntries(
            abilities->allAbilities, database.Abilities().allAbilities, f, "ability", errors,
            [&](const AbilityDTO& e, const AbilitySO&, const std::string& n) {
                // Uses the role lists that CheckAbilities uses for the records. The two flags are
                // tested separately, so an entry with both wrong gets two messages.
                const StoryIds& ids = database.Roles().storyIds;
                const bool purchased = ids.IsStartingAbility(e.id);
                const bool available = ids.IsStartingPurchasableAbility(e.id);
                if (e.isPurchased != purchased)
                    errors.push_back({f, n,
                                      purchased ? "must be purchased (a new story owns it)"
                                                : "must not be purchased in a new story"});
                if (e.isAvailableForPurchase != available)
                    errors.push_back({f, n,
                                      available ? "must be available for purchase in a new story"
                                                : "must not be available for purchase in a new story"});
            });
    }
    if (auto player = ReadDefaultFile<PlayerInfoDTO, PlayerInfoDTO>(
            contentDir, PersistanceHelper::defaultPlayerDataFileName, nullptr, errors)) {
        const std::string f = file(PersistanceHelper::defaultPlayerDataFileName);
        // A new story may start with money, so only a negative amount is refused, while the three
        // bonuses must be exactly 0.
        if (player->currencyCount < 0) errors.push_back({f, "", "currencyCount must not be negative"});
        if (player->independentHealthBonus != 0 || player->independentPowerBonus != 0 ||
            player->independentComplexityBonus != 0)
            errors.push_back({f, "", "a new story starts without dialog bonuses (all three must be 0)"});
        if (player->gameMode != 0)
            errors.push_back({f, "", "gameMode must be 0: a story restart forgets the chosen difficulty"});
    }
    return errors;
}

ContentErrors ContentValidator::ValidateFolder(const fs::path& contentDir) {
    // Errors from loading do not stop the later checks, so one run shows the author everything.
    // This relies on Load handing back a database even when it reports errors.
    ContentLoadResult loaded = ContentDatabase::Load(contentDir);
    // Load errors stay at the front, followed by those of the records and then of the default
    // files. Only the error list is moved out; loaded.database is still needed below.
    ContentErrors errors = std::move(loaded.errors);
    ContentErrors records = ValidateRecords(*loaded.database);
    errors.insert(errors.end(), records.begin(), records.end());
    ContentErrors defaults = ValidateDefaults(*loaded.database, contentDir);
    errors.insert(errors.end(), defaults.begin(), defaults.end());
    return errors;
}

}  // namespace hb
