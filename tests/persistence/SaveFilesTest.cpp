// The story save files: first start, missing defaults, older files, damaged values and
// missing members, write-through, the story reset, the survival player file, and the
// unreadable-file rule.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/GameManager.h"
#include "core/PreferenceKeys.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "persistence/AbilitySO.h"
#include "persistence/DialogSO.h"
#include "persistence/LevelSO.h"
#include "persistence/PersistanceHelper.h"
#include "persistence/PersistenceTestSupport.h"
#include "survival/SurvivalGameManager.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

using test::PersistenceFolders;
using test::StoryWorld;

// One row ties a save file to its default and to the log lines its reader writes, so a test can
// loop over the story files with the same checks. The texts are compared with the log, so a
// reworded message in the game must be changed here too.
struct StoryFileCase {
    const char* file;
    // The name has no extension because PersistenceFolders::DefaultFile adds ".json" and the
    // "defaults" folder.
    const char* defaultName;
    // Logged at Info whenever the default is about to be written. Despite its words that also
    // covers a forced reset and a save that was unreadable and set aside, and the tests below
    // expect it in those cases.
    const char* firstStartNote;
    // Logged at Error right along with the note when the default itself is not there.
    const char* secondError;
};

// The four story files in their normal read order.
const StoryFileCase kStoryFiles[] = {
    {"levels_data.json", "default_levels_data",
     "No levels data file yet (a first start): writing the default one",
     "Cant find default data in resources! You should generate one with Utils menu"},
    {"dialogs_info.json", "default_dialogs_data",
     "No dialogs data file yet (a first start): writing the default one",
     "Cant find default data in resources! You should generate one with Utils menu"},
    {"abilities_data.json", "default_abilities_data",
     "No abilities data file yet (a first start): writing the default one",
     "Cant find abilities default data in resources! You should generate one with Utils menu"},
    {"player_data.json", "default_player_data",
     "No player data file yet (a first start): writing the default one",
     "Cant find player default data in resources! You should generate one with Utils menu"},
};

/// A default file as the game writes it after reading it: parsed into its record, written back.
std::string Reserialised(const std::string& file, const std::string& text) {
    // The expected text goes through the record and back because the game writes records, not a
    // copy of the default's bytes. Spacing or member order in a hand-edited default therefore
    // cannot fail a comparison.
    if (file == "levels_data.json") return ToJsonText(LevelsListDTO::CreateFromJSON(text).value());
    if (file == "dialogs_info.json") return ToJsonText(DialogsListDTO::CreateFromJSON(text).value());
    if (file == "abilities_data.json") return ToJsonText(AbilitiesListDTO::CreateFromJSON(text).value());
    // A name that matches none of the three above is taken for the player file, so a further story
    // file needs its own branch here.
    return ToJsonText(PlayerInfoDTO::CreateFromJSON(text).value());
}

// googletest builds a new fixture for each test, so every test starts with its own folders,
// records and log. The members are constructed in the order they are declared, and that order
// matters: the folders must exist before the story loads content from them.
class SaveFilesTest : public ::testing::Test {
protected:
    PersistenceFolders folders;
    // Loads the records but creates no GameManager. A test can therefore plant save files or
    // change records first, and then call CreateGameManager to have them read.
    StoryWorld story{folders};
    LogCapture log;

    // Returns the live record owned by story.db. The GameManager is given the same records through
    // SetContent, so a change made here is seen by the game, and what a start loads can be read
    // back here. The id must exist in the content, since the pointer is not checked.
    LevelSO& Level(int id) { return *story.db->FindLevel(id); }
};

TEST_F(SaveFilesTest, FirstStartInAnEmptyFolderWritesTheFourDefaultsReserialised) {
    // The expected coins and game mode come from the default file, not from constants, so the
    // checks on them hold when the content's starting values change.
    auto player = PlayerInfoDTO::CreateFromJSON(*Files::ReadText(folders.DefaultFile("default_player_data")));
    ASSERT_TRUE(player);

    // Creating the manager is the start of the game: it reads the story files at once, so whatever
    // a test wants it to find must be in place before this call.
    GameManager& gm = story.CreateGameManager();

    for (const StoryFileCase& c : kStoryFiles) {
        SCOPED_TRACE(c.file);
        auto defaultText = Files::ReadText(folders.DefaultFile(c.defaultName));
        ASSERT_TRUE(defaultText);
        EXPECT_EQ(folders.ReadData(c.file), Reserialised(c.file, *defaultText));
        EXPECT_TRUE(log.Contains(c.firstStartNote, LogLevel::Info));
    }
    EXPECT_EQ(gm.GetCurrentCurrencyVaule(), player->currencyCount);
    // The manager holds the mode as an enum and the record as a plain integer, hence the cast.
    EXPECT_EQ(static_cast<int>(gm.GetGameMode()), player->gameMode);
    EXPECT_EQ(gm.GetLevelsList().allGameLevels.size(), story.db->Levels().allGameLevels.size());
    EXPECT_TRUE(log.Contains(Files::PersistentDataPath().string(), LogLevel::Info));
    // The save state of a new story: upgrades 0 and 200 owned, 3 for sale.
    EXPECT_TRUE(story.db->FindAbility(0)->isPurchased);
    EXPECT_TRUE(story.db->FindAbility(200)->isPurchased);
    EXPECT_TRUE(story.db->FindAbility(3)->isAvailableForPurchase);
}

TEST_F(SaveFilesTest, AMissingDefaultLogsBothErrorsAndKeepsWhatTheGameManagerHad) {
    GameManager& gm = story.CreateGameManager();
    // The defaults go away after the start, so valid saves are on disk and in memory while nothing
    // is left to reset them from.
    for (const StoryFileCase& c : kStoryFiles) fs::remove(folders.DefaultFile(c.defaultName));
    // The method takes a difference, so 77 minus the present amount lands on 77 whatever the
    // default gives: from 0 it adds 77, from 100 it would take 23. Without persisting, the coins
    // in memory can differ from the file, and a reload from disk would show.
    gm.UpdateCryptoCurrencyCount(77 - gm.GetCurrentCurrencyVaule(), /*shouldPersist=*/false);
    ASSERT_EQ(gm.GetCurrentCurrencyVaule(), 77);
    const size_t levelsBefore = gm.GetLevelsList().allGameLevels.size();

    struct Read {
        const char* file;
        std::function<bool()> read;  // whether a record came back
    };
    // The order must match kStoryFiles, because the loop below takes the expected messages from
    // that table with the same index. Passing true asks for the default even though a valid save
    // exists, which is the path that needs the removed files.
    const Read reads[] = {
        {"levels_data.json", [] { return bool(PersistanceHelper::ReadLevelsInfo(true)); }},
        {"dialogs_info.json", [] { return bool(PersistanceHelper::ReadDialogsInfo(true)); }},
        {"abilities_data.json", [] { return bool(PersistanceHelper::ReadAbilitiesInfo(true)); }},
        {"player_data.json", [] { return bool(PersistanceHelper::ReadPlayerInfo(true)); }}};
    for (size_t i = 0; i < std::size(reads); ++i) {
        SCOPED_TRACE(reads[i].file);
        // Taken before the read, so the check at the end of the loop body shows that a failed
        // reset does not truncate or replace the player's save.
        const std::string before = folders.ReadData(reads[i].file);
        log.Clear();
        EXPECT_FALSE(reads[i].read());
        EXPECT_TRUE(log.Contains(kStoryFiles[i].firstStartNote, LogLevel::Info));
        EXPECT_TRUE(log.Contains(kStoryFiles[i].secondError, LogLevel::Error));
        EXPECT_EQ(folders.ReadData(reads[i].file), before);  // nothing copied over the save
    }
    EXPECT_EQ(gm.GetCurrentCurrencyVaule(), 77);
    EXPECT_EQ(gm.GetLevelsList().allGameLevels.size(), levelsBefore);
}

TEST_F(SaveFilesTest, ALevelsFileFromAnOlderBuildWithoutBlockedForThisRunLoadsWithTheFlagFalse) {
    // The file lists two levels out of many. The start adds entries for the others behind these
    // two, which is why level 4 can be looked up at index 1 afterwards.
    folders.WriteData("levels_data.json", R"({"allGameLevels": [
        {"id": 3, "title": "", "description": "", "isAvailable": true, "isComplete": false, "isUnlocked": true,
         "actId": 1},
        {"id": 4, "title": "", "description": "", "isAvailable": true, "isComplete": false, "isUnlocked": false,
         "actId": 1}]})");
    // The record starts with the opposite value, so the test shows that the start really
    // overwrites it: the absent flag is read as false and then copied onto the record.
    Level(4).blockedForThisRun = true;  // as if a run had blocked it before the start

    GameManager& gm = story.CreateGameManager();

    ASSERT_EQ(gm.GetLevelsList().allGameLevels[1].id, 4);
    EXPECT_FALSE(gm.GetLevelsList().allGameLevels[1].blockedForThisRun);
    EXPECT_FALSE(Level(4).blockedForThisRun);
    EXPECT_TRUE(Level(3).isAvailable);
    EXPECT_TRUE(folders.DataFilesStartingWith("levels_data.json.corrupt-").empty())
        << "an older file is not damaged";
}

// What older builds legitimately left out, and members the game does not know (a newer
// build's), are not damage: no copy, no error, the file read as it is.
TEST_F(SaveFilesTest, MembersOlderBuildsDidNotWriteAndUnknownMembersAreNotDamage) {
    // The readers return different record types. Each case reduces its record to one int, so they
    // all fit one table and one loop.
    struct Case {
        const char* name;
        const char* file;
        std::function<std::string()> text;
        std::function<SaveRead<int>()> read;  // the record's one value the case checks
        int expected;
    };
    // Builds the save from the current default with a small change, so the text keeps all the
    // members the game requires and stays in step with the content. The only oddity in the file is
    // the one the case puts there.
    auto fromDefault = [&](const char* defaultName, const std::function<void(Json&)>& change) {
        Json doc = ParseJson(*Files::ReadText(folders.DefaultFile(defaultName))).value();
        change(doc);
        return DumpJson(doc);
    };
    // Runs a reader and narrows its result to an int. The error text is passed on unchanged, and
    // the record stays unset when the reader returned none, so the loop can tell a failed read
    // from a read value of 0.
    auto value = [](auto read, auto get) {
        auto r = read();
        SaveRead<int> out;
        out.error = r.error;
        if (r.record) out.record = get(*r.record);
        return out;
    };
    const Case cases[] = {
        {"levels without blockedForThisRun", "levels_data.json",
         [&] {
             return fromDefault("default_levels_data", [](Json& d) {
                 for (Json& e : d["allGameLevels"]) e.erase("blockedForThisRun");
                 // A mark of progress that the default does not have. If the reader took the file
                 // for damaged and fell back to the default, the case would get 0 instead of 1.
                 d["allGameLevels"][3]["isComplete"] = true;
             });
         },
         [&] {
             return value([] { return PersistanceHelper::ReadLevelsInfo(false); },
                          [](const LevelsListDTO& l) { return int(l.allGameLevels[3].isComplete); });
         },
         1},
        {"levels without stars keep their progress and have none", "levels_data.json",
         [&] {
             return fromDefault("default_levels_data", [](Json& d) {
                 for (Json& e : d["allGameLevels"])
                     for (const char* star : {"starWon", "starNoAlert", "starGoal"}) e.erase(star);
                 d["allGameLevels"][3]["isComplete"] = true;
             });
         },
         [&] {
             return value([] { return PersistanceHelper::ReadLevelsInfo(false); },
                          [](const LevelsListDTO& l) {
                              const LevelDTO& e = l.allGameLevels[3];
                              // Packs two answers into one number: the tens digit is the completed
                              // flag, the ones digit is whether some star is set. The expected 10
                              // means progress kept and no star; 11 would be an invented star, 0
                              // lost progress.
                              return int(e.isComplete) * 10 + int(e.starWon || e.starNoAlert || e.starGoal);
                          });
         },
         10},
        {"survival player from before tokens", "survival_player_data.json",
         [] {
             return R"({"id": 9, "nickname": "Old", "currencyCount": 0, "evidenceCount": 0, "fameCount": 0})";
         },
         [&] {
             return value([] { return PersistanceHelper::ReadSurvivalPlayerInfo(); },
                          [](const SurvivalPlayerInfoDTO& p) { return p.id; });
         },
         9},
        {"player with a member of a newer build", "player_data.json",
         [&] {
             return fromDefault("default_player_data", [](Json& d) {
                 // The coins prove that the file itself was read. The unknown member beside them
                 // must neither raise an error nor push the record back to the default.
                 d["currencyCount"] = 41;
                 d["prestige"] = 2;
             });
         },
         [&] {
             return value([] { return PersistanceHelper::ReadPlayerInfo(false); },
                          [](const PlayerInfoDTO& p) { return p.currencyCount; });
         },
         41},
        {"dialog entries with a member of a newer build", "dialogs_info.json",
         [&] {
             return fromDefault("default_dialogs_data", [](Json& d) {
                 // The unknown member goes into every entry of the list, so tolerance is checked
                 // inside list entries as well as at the top of a file.
                 for (Json& e : d["allDialogs"]) e["seenAt"] = "2026-12-24";
                 d["allDialogs"][0]["wasShowed"] = true;
             });
         },
         [&] {
             return value([] { return PersistanceHelper::ReadDialogsInfo(false); },
                          [](const DialogsListDTO& l) { return int(l.allDialogs[0].wasShowed); });
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.text();
        // All cases share the fixture's folder, and this overwrites what an earlier case left. No
        // case may leave a set-aside copy, so the check for none below stays valid for the next
        // case on the same file.
        folders.WriteData(c.file, text);
        log.Clear();

        SaveRead<int> read = c.read();

        ASSERT_TRUE(read.record);
        EXPECT_EQ(*read.record, c.expected);
        EXPECT_EQ(read.error, "");
        EXPECT_FALSE(log.ContainsFragment("cannot use"));
        EXPECT_TRUE(folders.DataFilesStartingWith(std::string(c.file) + ".corrupt-").empty());
        // Comparing the text and not the parsed values also catches a rewrite that keeps the
        // values but drops the unknown member or adds the absent ones.
        EXPECT_EQ(folders.ReadData(c.file), text) << "nothing to repair, nothing rewritten";
    }
}

// A list under a misspelt name is a damaged file, not a story with nothing done yet.
TEST_F(SaveFilesTest, AListUnderAMisspeltNameIsKeptAsideAndTheListComesFromTheDefault) {
    Json doc = ParseJson(*Files::ReadText(folders.DefaultFile("default_levels_data"))).value();
    // The list itself is intact and only its name is wrong by one letter, so the test isolates the
    // missing name from damage inside the entries.
    const std::string damaged = "{\"allGameLevela\": " + DumpJson(doc["allGameLevels"]) + "}";
    folders.WriteData("levels_data.json", damaged);

    GameManager& gm = story.CreateGameManager();

    auto kept = folders.DataFilesStartingWith("levels_data.json.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(folders.ReadData(kept[0]), damaged);
    EXPECT_TRUE(
        log.ContainsFragment("levels_data.json has values the game cannot use: allGameLevels is missing"));
    EXPECT_EQ(gm.GetLevelsList().allGameLevels.size(), story.db->Levels().allGameLevels.size());
    // The repair must reach the disk as well as memory: the file has to hold exactly the list the
    // manager now works with.
    EXPECT_EQ(folders.ReadData("levels_data.json"), ToJsonText(gm.GetLevelsList()));
}

/// The default file's entry with `id` (or the record itself for the player file), as JSON.
Json DefaultEntry(const PersistenceFolders& folders, const char* defaultName, const char* list, int id) {
    // Used to look up what a repaired value should be, so the expectations follow the content's
    // defaults and are not typed in twice.
    Json doc = ParseJson(*Files::ReadText(folders.DefaultFile(defaultName))).value();
    if (!list) return doc;
    for (const Json& e : doc[list])
        if (e["id"] == id) return e;
    // An id that is not in the default gives a null value, and a comparison with a real member
    // then fails.
    return Json();
}

// A save that parses but holds values the game cannot use, or lacks a member the game
// always writes (a flipped bit in a member's name: "curruncyCount"), is copied aside
// before anything rewrites it, the error names the field, the player's readable progress
// is kept, and the unusable or missing value takes the default's. (Before, a wrong type
// silently sent the whole entry or file back to the defaults, and a missing member
// silently took its initial value: the story's coins showed 0.)
TEST_F(SaveFilesTest, DamagedValuesAreKeptAsideNamedAndRepairedKeepingEveryReadableValue) {
    // A case plants two things in one default file: a damaged member that must be repaired and a
    // readable piece of progress that must survive the repair. For a plain record list is null and
    // both ids are 0, since there is no entry to look for.
    struct Case {
        const char* file;
        const char* defaultName;
        const char* list;       // null: a plain record
        const char* badMember;  // in the entry with id `badId`: set to `badValue`, or
        const char* badValue;   // (null) renamed to `misspelt`
        const char* misspelt;
        int badId;
        const char* keptMember;  // set to `keptValue` (readable progress) in the entry with id `keptId`
        const char* keptValue;
        int keptId;
        const char* named;  // what the error line says
    };
    // Values are JSON text, so a row can plant a wrong type as easily as a wrong number: "\"yes\""
    // is a string where a boolean belongs, and 99999999999 is well-formed JSON but larger than a
    // 32-bit int can hold (2147483647). Where a row names only the id, its check does not depend
    // on the entry's position in the list.
    const Case cases[] = {
        {"levels_data.json", "default_levels_data", "allGameLevels", "isComplete", "\"yes\"", nullptr, 4,
         "isComplete", "true", 3,
         "levels_data.json has values the game cannot use: allGameLevels[4] (id 4).isComplete "
         "should be a boolean, found a string"},
        {"dialogs_info.json", "default_dialogs_data", "allDialogs", "wasShowed", "1", nullptr, 1, "wasShowed",
         "true", 2, "(id 1).wasShowed should be a boolean, found an integer"},
        // A damaged star goes, the level's other stars stay.
        {"levels_data.json", "default_levels_data", "allGameLevels", "starNoAlert", "\"yes\"", nullptr, 4,
         "starWon", "true", 4, "(id 4).starNoAlert should be a boolean, found a string"},
        {"abilities_data.json", "default_abilities_data", "allAbilities", "isPurchased", "null", nullptr, 3,
         "isPurchased", "true", 4, "(id 3).isPurchased should be a boolean, found null"},
        {"player_data.json", "default_player_data", nullptr, "independentHealthBonus", "99999999999", nullptr,
         0, "currencyCount", "345", 0,
         "player_data.json has values the game cannot use: independentHealthBonus is out of range "
         "(99999999999)"},
        {"player_data.json", "default_player_data", nullptr, "gameMode", "9", nullptr, 0, "currencyCount",
         "12", 0, "gameMode is out of range (9)"},
        // Missing members, one per file.
        {"player_data.json", "default_player_data", nullptr, "currencyCount", nullptr, "curruncyCount", 0,
         "independentPowerBonus", "3", 0,
         "player_data.json has values the game cannot use: currencyCount is missing"},
        {"levels_data.json", "default_levels_data", "allGameLevels", "isUnlocked", nullptr, "isUnlockeb", 4,
         "isComplete", "true", 3, "allGameLevels[4] (id 4).isUnlocked is missing"},
        {"levels_data.json", "default_levels_data", "allGameLevels", "actId", nullptr, "actIf", 10,
         "isUnlocked", "true", 3, "(id 10).actId is missing"},
        {"dialogs_info.json", "default_dialogs_data", "allDialogs", "wasShowed", nullptr, "wasShowef", 1,
         "wasShowed", "true", 2, "(id 1).wasShowed is missing"},
        {"abilities_data.json", "default_abilities_data", "allAbilities", "isAvailableForPurchase", nullptr,
         "isAvailableForPurchasd", 3, "isPurchased", "true", 4, "(id 3).isAvailableForPurchase is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " with " + c.badMember + " = " +
                     (c.badValue ? c.badValue : c.misspelt));
        // Each case gets its own folders, so exactly one set-aside copy can be expected. The
        // constructor points the engine's global paths at the new folders and the destructor
        // clears them, so after the first case the fixture's own folders are no longer the active
        // ones.
        PersistenceFolders caseFolders;
        StoryWorld caseStory{caseFolders};
        LogCapture caseLog;
        // The default file with one piece of progress and one damaged value.
        Json doc = ParseJson(*Files::ReadText(caseFolders.DefaultFile(c.defaultName))).value();
        // Returns a reference into doc, so assigning through it edits the document that is written
        // below. A missing id throws and stops the test, where returning some other entry would
        // let the case check nothing.
        auto entry = [&](int id) -> Json& {
            if (!c.list) return doc;
            for (Json& e : doc[c.list])
                if (e["id"] == id) return e;
            throw std::runtime_error("no entry");
        };
        // The progress is set before the damaged entry is copied into "before". In the star case
        // both are level 4, and in the player file both are the same record, so the later
        // comparison must already include the kept value.
        entry(c.keptId)[c.keptMember] = ParseJson(c.keptValue).value();
        const Json before = entry(c.badId);
        if (c.badValue) {
            entry(c.badId)[c.badMember] = ParseJson(c.badValue).value();
        } else {
            // The member's name with one letter changed: the value is there, under another name.
            Json renamed = Json::object();
            // The entry is rebuilt member by member, because the name is the key and changing it
            // means storing the value under a new one. The result replaces the entry only after
            // the loop, so the object being walked is not changed on the way.
            for (auto& [key, value] : entry(c.badId).items())
                renamed[key == c.badMember ? std::string(c.misspelt) : key] = value;
            entry(c.badId) = renamed;
        }
        const std::string damaged = DumpJson(doc);
        caseFolders.WriteData(c.file, damaged);

        GameManager& gm = caseStory.CreateGameManager();

        // The copy is looked up by prefix, since the rest of its name is chosen by the game. The
        // name found here is then expected in the log line, so a player can be told where the old
        // save went.
        auto kept = caseFolders.DataFilesStartingWith(std::string(c.file) + ".corrupt-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(caseFolders.ReadData(kept[0]), damaged) << "the damaged file is kept byte for byte";
        EXPECT_TRUE(caseLog.ContainsFragment(c.named)) << "the error line names the field";
        EXPECT_TRUE(caseLog.ContainsFragment("kept it as " + kept[0]));

        // Read from the disk and not from the manager: the repair counts only if it was saved.
        Json rewritten = ParseJson(caseFolders.ReadData(c.file)).value();
        auto rewrittenEntry = [&](int id) -> Json {
            if (!c.list) return rewritten;
            for (const Json& e : rewritten[c.list])
                if (e["id"] == id) return e;
            return Json();
        };
        EXPECT_EQ(rewrittenEntry(c.keptId)[c.keptMember], ParseJson(c.keptValue).value()) << "progress kept";
        // Holds for both kinds of damage, a wrong value and a misspelt name, because the value is
        // looked up under the member's right name.
        EXPECT_EQ(rewrittenEntry(c.badId)[c.badMember],
                  DefaultEntry(caseFolders, c.defaultName, c.list, c.badId)[c.badMember])
            << "the unusable value takes the default's";
        // Every other member of the damaged entry is as the player left it.
        Json expectedBad = before;
        // The repaired member was compared with the default just above, so it is taken over here
        // and the comparison covers the rest of the entry. It also fails if the misspelt name is
        // still there, because "before" was copied while the name was right.
        expectedBad[c.badMember] = rewrittenEntry(c.badId)[c.badMember];
        EXPECT_EQ(rewrittenEntry(c.badId), expectedBad);
        // The next start reads the repaired file as it is.
        caseLog.Clear();
        // The same manager reads again, which stands for the next start. A repair that left the
        // damage in the file would log the error a second time.
        gm.ReadPersistedInfo();
        EXPECT_FALSE(caseLog.ContainsFragment("cannot use"));
    }
}

// Follows five list items through one read. Levels 3 and 5 have usable ids and are kept, with gaps
// filled in; a bare number, an entry without an id and an entry with a text id are dropped,
// because nothing says which level they belong to.
TEST_F(SaveFilesTest, BrokenEntriesAreDroppedAndTheirLevelsComeBackFromTheDefault) {
    folders.WriteData("levels_data.json", R"({"allGameLevels": [
        {"id": 3, "isAvailable": true, "isComplete": true, "actId": 1.5, "future": [1, 2]},
        7, {"isComplete": true}, {"id": "4", "isComplete": true}, {"id": 5, "isUnlocked": true}],
        "version": 9})");

    GameManager& gm = story.CreateGameManager();

    EXPECT_TRUE(log.ContainsFragment("allGameLevels[0] (id 3).actId should be an integer, found 1.5"));
    // An item that is not an object is named by its position alone, as there is no id to add.
    EXPECT_TRUE(log.ContainsFragment("allGameLevels[1] should be an object, found an integer"));
    // The fragment spans the end of one complaint and the start of the next. It matches only if
    // nothing else about entry 2 stands between them, although that entry lacks other members too.
    EXPECT_TRUE(log.ContainsFragment("allGameLevels[2].id is missing; allGameLevels[3].id should be"))
        << "an entry without its id is named once, by its id alone";
    EXPECT_TRUE(log.ContainsFragment("allGameLevels[3].id should be an integer, found a string"));
    EXPECT_TRUE(log.ContainsFragment("kept it as levels_data.json.corrupt-"));
    EXPECT_FALSE(log.ContainsFragment("version")) << "unknown members are not damage";
    // One entry per level: the readable ones first, then the defaults' for the rest.
    const auto& entries = gm.GetLevelsList().allGameLevels;
    // Two kept entries plus a default for each of the other levels gives one entry per level in
    // the content. A larger number would mean that a level came in twice, from the save and from
    // the default.
    ASSERT_EQ(entries.size(), story.db->Levels().allGameLevels.size());
    EXPECT_EQ(entries[0].id, 3);
    EXPECT_TRUE(entries[0].isComplete && entries[0].isAvailable);
    // 1.5 is neither rounded nor cut to 1: the value is given up and the default's is used, while
    // the flags beside it stay as saved.
    EXPECT_EQ(entries[0].actId, DefaultEntry(folders, "default_levels_data", "allGameLevels", 3)["actId"]);
    EXPECT_EQ(entries[1].id, 5);
    EXPECT_TRUE(entries[1].isUnlocked);
    EXPECT_TRUE(Level(3).isComplete);
    EXPECT_FALSE(Level(4).isComplete) << "an entry without a usable id cannot say which level it is";
    EXPECT_FALSE(Level(0).isComplete) << "a stray value never becomes level 0";
    // The next start reads the repaired file cleanly.
    log.Clear();
    gm.ReadPersistedInfo();
    EXPECT_FALSE(log.ContainsFragment("cannot use"));
    // Still the copy from the first read; reading the repaired file must not set another one
    // aside.
    EXPECT_EQ(folders.DataFilesStartingWith("levels_data.json.corrupt-").size(), 1u);
}

TEST_F(SaveFilesTest, UpdatesRewriteTheWholeFileAndChangeOnlyTheirEntry) {
    GameManager& gm = story.CreateGameManager();
    // These are copies, not references. The updates below change the manager's own lists, and
    // there would be nothing left to compare with.
    const LevelsListDTO levelsBefore = gm.GetLevelsList();
    const DialogsListDTO dialogsBefore = gm.GetAllDialogs();

    Level(10).isUnlocked = true;
    Level(10).isAvailable = true;
    Level(10).isComplete = true;  // state flags only: titles are never read back
    // The title changes on the record but is left out of the expected entry further down, so the
    // test fails if an update carries the title into the save.
    Level(10).title = "Renamed";
    PersistanceHelper::UpdateLevelDataFromSO(gm.GetLevelsList(), Level(10));
    DialogSO& dialog = *story.db->FindDialog(5);
    dialog.wasShowed = true;
    // Dialogs are saved through the manager here, while levels and abilities go straight to the
    // helper. All of them must end in the file without a separate save call.
    gm.MarkDialogAsShown(&dialog);
    AbilitySO& ability = *story.db->FindAbility(4);
    ability.isAvailableForPurchase = true;
    PersistanceHelper::UpdateAbilityDataFromSO(gm.GetAllAbilities(), ability);

    EXPECT_TRUE(log.Contains("Updating level data from levelSO: 10", LogLevel::Info));
    auto levels = LevelsListDTO::CreateFromJSON(folders.ReadData("levels_data.json")).value();
    ASSERT_EQ(levels.allGameLevels.size(), levelsBefore.allGameLevels.size());
    for (size_t i = 0; i < levels.allGameLevels.size(); ++i) {
        LevelDTO expected = levelsBefore.allGameLevels[i];
        if (expected.id == 10) expected.isUnlocked = expected.isAvailable = expected.isComplete = true;
        // Comparing whole entries as JSON covers every member, so a change to a neighbour or to an
        // unrelated member of level 10 shows up, not just the three flags.
        EXPECT_EQ(ToJsonText(levels.allGameLevels[i]), ToJsonText(expected));
    }
    auto dialogs = DialogsListDTO::CreateFromJSON(folders.ReadData("dialogs_info.json")).value();
    ASSERT_EQ(dialogs.allDialogs.size(), dialogsBefore.allDialogs.size());
    for (size_t i = 0; i < dialogs.allDialogs.size(); ++i)
        EXPECT_EQ(dialogs.allDialogs[i].wasShowed, dialogs.allDialogs[i].id == 5) << dialogs.allDialogs[i].id;
    auto abilities = AbilitiesListDTO::CreateFromJSON(folders.ReadData("abilities_data.json")).value();
    // Upgrade 3 is for sale by default and 4 was just made so; a third one would mean the update
    // touched another entry.
    for (const AbilityDTO& a : abilities.allAbilities)
        EXPECT_EQ(a.isAvailableForPurchase, a.id == 3 || a.id == 4) << a.id;
}

TEST_F(SaveFilesTest, AnUpdateForARecordWithoutSavedEntryChangesNothing) {
    GameManager& gm = story.CreateGameManager();
    // A reference to the list the manager itself uses, so erasing from it changes the game's state
    // and not a copy.
    LevelsListDTO& saved = gm.GetLevelsList();
    saved.allGameLevels.erase(saved.allGameLevels.begin());  // forget level 0
    // Brings the file in line with the shortened list first, so that a difference found later can
    // come only from the update.
    PersistanceHelper::SaveLevelsToFile(saved);
    const std::string before = folders.ReadData("levels_data.json");

    Level(0).isComplete = true;
    // An update changes an existing entry and does not add one. Missing entries are added when the
    // file is read, as the next test shows, so an id without an entry must leave the file as it
    // is.
    PersistanceHelper::UpdateLevelDataFromSO(saved, Level(0));

    EXPECT_EQ(folders.ReadData("levels_data.json"), before);
}

// A save from before the content grew gets entries for what is new, so progress on a
// new level, dialog or upgrade is saved like any other.
TEST_F(SaveFilesTest, ASaveWithoutEntriesForNewContentGetsThemFromTheDefaults) {
    LevelsListDTO oldSave;
    LevelDTO three;
    three.id = 3;
    three.actId = 1;
    three.isComplete = three.isUnlocked = true;
    LevelDTO gone;  // a level that no longer exists stays as it was
    gone.id = 7;
    // One level the content still has and one it does not. They have to be on disk before the
    // manager is created, because the start is what fills in the rest.
    oldSave.allGameLevels = {three, gone};
    ASSERT_TRUE(PersistanceHelper::SaveLevelsToFile(oldSave));
    AbilitiesListDTO oldAbilities;
    oldAbilities.allAbilities = {
        AbilityDTO{.id = 3, .currencyCost = 0, .isAvailableForPurchase = false, .isPurchased = true}};
    ASSERT_TRUE(PersistanceHelper::SaveAbilitiesToFile(oldAbilities));

    GameManager& gm = story.CreateGameManager();

    auto levels = LevelsListDTO::CreateFromJSON(folders.ReadData("levels_data.json")).value();
    // With N levels in the content, level 3 is already covered, so N - 1 entries are added to the
    // two old ones: N + 1 in all. The extra one is level 7, kept although no record belongs to it.
    ASSERT_EQ(levels.allGameLevels.size(), story.db->Levels().allGameLevels.size() + 1);
    EXPECT_TRUE(levels.allGameLevels[0].isComplete);  // the old entries first, unchanged
    EXPECT_EQ(levels.allGameLevels[1].id, 7);
    EXPECT_TRUE(Level(3).isComplete);
    EXPECT_TRUE(story.db->FindAbility(3)->isPurchased);
    EXPECT_TRUE(story.db->FindAbility(200)->isPurchased);  // from the default entry
    EXPECT_TRUE(log.ContainsFragment("new entries from default_levels_data to levels_data.json"));

    // Level 21 was not in the old save. Its update can reach the file only because the start added
    // an entry for it.
    Level(21).isAvailable = true;
    PersistanceHelper::UpdateLevelDataFromSO(gm.GetLevelsList(), Level(21));
    levels = LevelsListDTO::CreateFromJSON(folders.ReadData("levels_data.json")).value();
    bool saved = false;
    for (const LevelDTO& e : levels.allGameLevels) saved = saved || (e.id == 21 && e.isAvailable);
    EXPECT_TRUE(saved);
    // The added entries must also be in the manager's list: the file is rewritten whole from that
    // list, and a shorter one would drop them again.
    EXPECT_EQ(gm.GetLevelsList().allGameLevels.size(), levels.allGameLevels.size());
}

// Spoils every kind of state first (levels, dialogs, coins, upgrades, flags on records,
// preferences), then restarts the story. The files are valid at that point, so this shows that the
// reset does not depend on a missing or damaged save.
TEST_F(SaveFilesTest, ForceResetReplacesValidFilesAndResetsRecordsAndPreferences) {
    GameManager& gm = story.CreateGameManager();
    gm.UnlockLevel(&Level(10));
    gm.MarkDialogAsShown(story.db->FindDialog(1));
    gm.UpdateCryptoCurrencyCount(300, true);
    AbilitySO& bought = *story.db->FindAbility(3);
    bought.isAvailableForPurchase = false;
    bought.isPurchased = true;
    PersistanceHelper::UpdateAbilityDataFromSO(gm.GetAllAbilities(), bought);
    // Set on the record only, not saved, so resetting the files alone would leave it standing.
    Level(5).blockedForThisRun = true;
    // Belongs to the level's content and not to the player's progress, so it is the one flag on
    // these records that must come through the reset unchanged.
    Level(21).isAlwaysVictory = true;
    for (const auto& k : prefs::kNodeShownKeys) Preferences::SetInt(k.key, 1);
    Preferences::SetInt(prefs::kLevelHelpPanelAppeared, 1);
    Preferences::SetInt(prefs::kGameMode, 1);
    Preferences::SetString(prefs::kPlayerLanguage, "RU");
    // The start has already logged the same notes. Clearing them makes sure that those found below
    // come from the reset.
    log.Clear();

    gm.RestartStoryMode();

    for (const StoryFileCase& c : kStoryFiles) {
        SCOPED_TRACE(c.file);
        EXPECT_TRUE(log.Contains(c.firstStartNote, LogLevel::Info));
        EXPECT_EQ(folders.ReadData(c.file),
                  Reserialised(c.file, *Files::ReadText(folders.DefaultFile(c.defaultName))));
    }
    EXPECT_EQ(gm.GetCurrentCurrencyVaule(), 0);
    for (const LevelSO* l : story.db->Levels().allGameLevels)
        EXPECT_FALSE(l->isAvailable || l->isUnlocked || l->isComplete || l->blockedForThisRun) << l->id;
    EXPECT_TRUE(Level(21).isAlwaysVictory);
    for (const DialogSO* d : story.db->Dialogs().allDialogs) EXPECT_FALSE(d->wasShowed) << d->id;
    for (const AbilitySO* a : story.db->Abilities().allAbilities) {
        // The same upgrades as on a first start: 0 and 200 owned, 3 for sale. Upgrade 3 was bought
        // above, so both of its flags have to turn back.
        EXPECT_EQ(a->isPurchased, a->id == 0 || a->id == 200) << a->id;
        EXPECT_EQ(a->isAvailableForPurchase, a->id == 3) << a->id;
    }
    // The reset removes these keys with one exception: firstSystemAlertShown stays set, so the
    // loop expects it, and no other key of the list, to be present.
    for (const auto& k : prefs::kNodeShownKeys)
        EXPECT_EQ(Preferences::HasKey(k.key), k.key == "firstSystemAlertShown") << k.key;
    EXPECT_FALSE(Preferences::HasKey(prefs::kLevelHelpPanelAppeared));
    EXPECT_FALSE(Preferences::HasKey(prefs::kGameMode));
    // The language is the player's choice and no part of the story, so it outlives the reset.
    EXPECT_EQ(Preferences::GetString(prefs::kPlayerLanguage), "RU");
}

class SurvivalPlayerFileTest : public SaveFilesTest {
protected:
    // The manager reads the player file while it is created, so a test must write that file before
    // calling this. The component belongs to story.world, and the reference is good for as long as
    // the world keeps the object.
    SurvivalGameManager& CreateSurvivalGameManager() {
        Template t{"SurvivalGameManager", [](Object& o) { o.AddComponent<SurvivalGameManager>(); }};
        return *story.world.Instantiate(t).GetComponent<SurvivalGameManager>();
    }
};

TEST_F(SurvivalPlayerFileTest, WithoutAFileNoPlayerIsKnown) {
    SurvivalGameManager& sgm = CreateSurvivalGameManager();
    // A missing survival file is a normal state, logged as information. There is no default to
    // write, so the manager simply has no player.
    EXPECT_TRUE(log.Contains("You never create a survival user before", LogLevel::Info));
    EXPECT_FALSE(sgm.GetPlayerInfo().has_value());
}

TEST_F(SurvivalPlayerFileTest, TheSavedPlayerIsHandedToTheSurvivalManagerAndSurvivesAStoryReset) {
    SurvivalPlayerInfoDTO saved;
    saved.id = 4242;
    // The name mixes Latin and Cyrillic letters, so the text has to come through writing and
    // reading without losing bytes outside ASCII.
    saved.nickname = "Ghost_Ёж";
    ASSERT_TRUE(PersistanceHelper::SaveSurvivalPlayerInfoToFile(saved));
    // The reset comes between the save and the read. It must leave the survival file alone, which
    // the comparison of the whole file text at the end confirms.
    story.CreateGameManager().RestartStoryMode();

    SurvivalGameManager& sgm = CreateSurvivalGameManager();

    ASSERT_TRUE(sgm.GetPlayerInfo().has_value());
    EXPECT_EQ(sgm.GetPlayerInfo()->id, 4242);
    EXPECT_EQ(sgm.GetPlayerInfo()->nickname, "Ghost_Ёж");
    EXPECT_EQ(folders.ReadData("survival_player_data.json"), ToJsonText(saved));
}

// A save file that exists but does not hold a JSON object is set aside under a new
// name, reported, and replaced from its default; the bad text is never lost.
TEST_F(SaveFilesTest, UnreadableStoryFilesAreKeptAsideAndReplacedFromTheDefaults) {
    // The texts are unusable in different ways: the first is an object cut off halfway, while the
    // second is well-formed JSON but an array, so being parseable is not enough for a save.
    const char* badTexts[] = {"{\"allGameLevels\": [", "[1, 2, 3]", "", "\x89PNG\r\n"};
    int round = 0;
    for (const char* bad : badTexts) {
        for (const StoryFileCase& c : kStoryFiles) {
            SCOPED_TRACE(std::string(c.file) + " holding \"" + bad + "\"");
            folders.WriteData(c.file, bad);
            // The folder is shared by all rounds and copies pile up, one per text for each file.
            // The test therefore compares with the number before the read and does not expect
            // exactly one.
            const size_t keptBefore = folders.DataFilesStartingWith(std::string(c.file) + ".corrupt-").size();
            log.Clear();

            // Counts across both loops, 4 texts by 4 files, so just the first of 16 rounds goes
            // through the creation of a manager. That round also writes the other story files from
            // their defaults; later rounds call one reader directly.
            if (round++ == 0) {
                story.CreateGameManager();  // the start of the game reads them the same way
            } else if (std::string(c.file) == "levels_data.json") {
                PersistanceHelper::ReadLevelsInfo(false);
            } else if (std::string(c.file) == "dialogs_info.json") {
                PersistanceHelper::ReadDialogsInfo(false);
            } else if (std::string(c.file) == "abilities_data.json") {
                PersistanceHelper::ReadAbilitiesInfo(false);
            } else {
                PersistanceHelper::ReadPlayerInfo(false);
            }

            auto kept = folders.DataFilesStartingWith(std::string(c.file) + ".corrupt-");
            ASSERT_EQ(kept.size(), keptBefore + 1);
            bool found = false;
            // The copies have names chosen by the game, so the right one is found by its content,
            // and that name must then be in the log.
            for (const std::string& k : kept)
                if (folders.ReadData(k) == bad) {
                    found = true;
                    EXPECT_TRUE(log.ContainsFragment(k));
                }
            EXPECT_TRUE(found) << "the bad text is kept";
            EXPECT_TRUE(log.ContainsFragment(std::string("Save file ") + c.file));
            EXPECT_TRUE(log.Contains(c.firstStartNote, LogLevel::Info));
            EXPECT_EQ(folders.ReadData(c.file),
                      Reserialised(c.file, *Files::ReadText(folders.DefaultFile(c.defaultName))));
        }
    }
}

TEST_F(SurvivalPlayerFileTest, AnUnreadableSurvivalFileIsKeptAsideAndTreatedAsMissing) {
    folders.WriteData("survival_player_data.json", "{\"id\": 12, \"nick");
    SurvivalGameManager& sgm = CreateSurvivalGameManager();
    EXPECT_FALSE(sgm.GetPlayerInfo().has_value());
    // A story file would be rewritten from its default here. The survival player has none, so the
    // name must be free again, as if no player had been created.
    EXPECT_FALSE(Files::Exists(folders.DataFile("survival_player_data.json")));
    ASSERT_EQ(folders.DataFilesStartingWith("survival_player_data.json.corrupt-").size(), 1u);
    EXPECT_TRUE(log.Contains("You never create a survival user before", LogLevel::Info));
}

// The id says who the player is, so without a usable one the whole record is refused. A text
// "4242" is not turned into a number, and a misspelt name counts as missing even though its value
// is right there.
TEST_F(SurvivalPlayerFileTest, ABadOrMissingIdIsKeptAsideAndNoPlayerIsKnown) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"id": "4242", "nickname": "Ghost", "currencyCount": 0, "evidenceCount": 0, "fameCount": 0})",
         "id should be an integer, found a string"},
        {R"({"ie": 4242, "nickname": "Ghost", "currencyCount": 0, "evidenceCount": 0, "fameCount": 0})",
         "survival_player_data.json has values the game cannot use: id is missing"},
    };
    for (const auto& [text, named] : cases) {
        SCOPED_TRACE(text);
        PersistenceFolders caseFolders;
        LogCapture caseLog;
        caseFolders.WriteData("survival_player_data.json", text);
        EXPECT_FALSE(PersistanceHelper::ReadSurvivalPlayerInfo());
        auto kept = caseFolders.DataFilesStartingWith("survival_player_data.json.corrupt-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(caseFolders.ReadData(kept[0]), text);
        // Nothing is written back under the old name, so the next start finds no file and does not
        // report the same damage again.
        EXPECT_FALSE(Files::Exists(caseFolders.DataFile("survival_player_data.json")));
        EXPECT_TRUE(caseLog.ContainsFragment(named));
        EXPECT_TRUE(caseLog.Contains("You never create a survival user before", LogLevel::Info));
    }
}

// The counterpart of the bad id: a name can be done without, so the player is kept and the file
// repaired. The damaged text is still set aside first, because the repair overwrites it.
TEST_F(SurvivalPlayerFileTest, ABadOrMissingNicknameKeepsThePlayerAndTheFileAside) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"id": 4242, "nickname": ["Ghost"], "currencyCount": 0, "evidenceCount": 0, "fameCount": 3})",
         "nickname should be a string, found an array"},
        {R"({"id": 4242, "nicknamu": "Ghost", "currencyCount": 0, "evidenceCount": 0, "fameCount": 3})",
         "nickname is missing"},
    };
    for (const auto& [text, named] : cases) {
        SCOPED_TRACE(text);
        PersistenceFolders caseFolders;
        StoryWorld caseStory{caseFolders};
        LogCapture caseLog;
        caseFolders.WriteData("survival_player_data.json", text);
        Template t{"SurvivalGameManager", [](Object& o) { o.AddComponent<SurvivalGameManager>(); }};
        SurvivalGameManager& sgm = *caseStory.world.Instantiate(t).GetComponent<SurvivalGameManager>();
        ASSERT_TRUE(sgm.GetPlayerInfo().has_value());
        EXPECT_EQ(sgm.GetPlayerInfo()->id, 4242);
        EXPECT_EQ(sgm.GetPlayerInfo()->nickname, "");
        EXPECT_EQ(caseFolders.DataFilesStartingWith("survival_player_data.json.corrupt-").size(), 1u);
        EXPECT_TRUE(caseLog.ContainsFragment(named));
        // The repaired file must be readable on its own and carry the same id, or the player would
        // be lost at the next start.
        auto rewritten =
            SurvivalPlayerInfoDTO::CreateFromJSON(caseFolders.ReadData("survival_player_data.json"));
        ASSERT_TRUE(rewritten);
        EXPECT_EQ(rewritten->id, 4242);
    }
}

// The crash of every start: a member nested 70,000 levels deep in front of the real
// members. Now each file is refused by the reader, kept aside, and the game starts.
TEST_F(SaveFilesTest, ADeeplyNestedOrHugeSaveIsKeptAsideAndTheGameStarts) {
    // All files are good after this start, so each one can be spoiled alone and the manager made
    // to read again.
    GameManager& gm = story.CreateGameManager();  // every file exists and is good
    for (const StoryFileCase& c : kStoryFiles) {
        SCOPED_TRACE(c.file);
        const std::string good = folders.ReadData(c.file);
        // The nested member is put in front of the real ones: substr(1) drops the good text's
        // opening brace and the rest follows after a comma. The brackets balance, so the result is
        // well-formed JSON, and the depth is the one reason to refuse it.
        const std::string deep =
            "{\"x\":" + std::string(70000, '[') + std::string(70000, ']') + "," + good.substr(1);
        folders.WriteData(c.file, deep);
        log.Clear();

        gm.ReadPersistedInfo();

        auto kept = folders.DataFilesStartingWith(std::string(c.file) + ".corrupt-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(folders.ReadData(kept[0]), deep);
        // The reason is checked as well as the refusal: the reader has to stop at its limit of 64
        // and not walk down 70,000 levels, which could exhaust the stack.
        EXPECT_TRUE(log.ContainsFragment("Save file " + std::string(c.file) +
                                         " is not readable (nested deeper than 64 levels)"));
        EXPECT_TRUE(log.Contains(c.firstStartNote, LogLevel::Info));
    }
    // A file far over the size limit is not even read into memory.
    const std::string huge = "{\"allGameLevels\": [" + std::string(size_t{5} << 20, ' ') + "]}";
    folders.WriteData("levels_data.json", huge);
    log.Clear();
    PersistanceHelper::ReadLevelsInfo(false);
    EXPECT_TRUE(log.ContainsFragment("more than the limit of"));
    // The deep levels file from the loop is the first copy, the huge one the second. Even a file
    // too large to read is kept and not deleted.
    EXPECT_EQ(folders.DataFilesStartingWith("levels_data.json.corrupt-").size(), 2u);
}

TEST_F(SaveFilesTest, AWriteThatFailsIsReportedNotSwallowed) {
    story.CreateGameManager();
    fs::remove_all(folders.Data());
    // WriteTextAtomic returns an error when it fails, so a false result means the file was
    // written.
    ASSERT_FALSE(Files::WriteTextAtomic(folders.Root() / "blocker", "x"));
    // No file can be created below a path that is itself a regular file. Unlike a folder without
    // write permission, this also fails for root, so the test works under any user.
    Files::SetPersistentDataPath(folders.Root() / "blocker");  // a file where the folder should be
    log.Clear();

    // The caller learns of the failure from the return value and the player's log from the
    // message; both are needed, since a save that fails without a sign looks like one that worked.
    EXPECT_FALSE(PersistanceHelper::SavePlayerInfoToFile(PlayerInfoDTO{}));
    EXPECT_TRUE(log.ContainsFragment("Cant save"));
}

}  // namespace
}  // namespace hb
