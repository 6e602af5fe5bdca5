// The shipped content must validate, and every kind of content fault must be
// reported with its file, its record and what is wrong.

#include <gtest/gtest.h>

#include <ostream>

#include <sys/wait.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "persistence/ContentDatabase.h"
#include "persistence/ContentTooling.h"
#include "persistence/ContentValidator.h"
#include "persistence/DialogSO.h"
#include "persistence/PersistenceTestSupport.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

using test::PersistenceFolders;

// Puts one error on each line, for use as the failure message of the checks below and for
// searching the combined text.
std::string Describe(const ContentErrors& errors) {
    std::string all;
    for (const ContentError& e : errors) all += e.ToString() + "\n";
    return all;
}

TEST(ShippedContentTest, ValidatesClean) {
    ContentErrors errors = ContentValidator::ValidateFolder(test::SourceContentDir());
    EXPECT_TRUE(errors.empty()) << Describe(errors);
}

TEST(ShippedContentTest, TheToolSaysTheSame) {
    const std::string tool = HB_TOOL_PATH;
    if (!Files::Exists(tool)) GTEST_SKIP() << "hexbreach-tool is not built";
    // popen in read mode captures standard output only, so standard error is redirected into it;
    // otherwise the tool's error lines would be absent from the failure message.
    const std::string command = tool + " validate --content " + test::SourceContentDir().string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
    // pclose returns a wait status rather than the exit code. WIFEXITED has to be tested first,
    // because WEXITSTATUS means something only for a process that ended normally; a tool killed by
    // a signal therefore fails the test.
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
}

TEST(ShippedContentTest, TheDefaultSaveFilesAreWhatWriteDefaultsWouldWrite) {
    ContentLoadResult loaded = ContentDatabase::Load(test::SourceContentDir());
    ASSERT_TRUE(loaded.ok()) << Describe(loaded.errors);
    // The default save files are derived from the content, and the committed copies must match
    // them as text. A content change that affects them, such as a new level, fails here until the
    // files are written again.
    const ContentTooling::DefaultSaveFiles files = ContentTooling::BuildDefaultSaveFiles(*loaded.database);
    const auto dir = test::SourceContentDir() / "defaults";
    EXPECT_EQ(Files::ReadText(dir / "default_levels_data.json"), ToJsonText(files.levels));
    EXPECT_EQ(Files::ReadText(dir / "default_dialogs_data.json"), ToJsonText(files.dialogs));
    EXPECT_EQ(Files::ReadText(dir / "default_abilities_data.json"), ToJsonText(files.abilities));
    EXPECT_EQ(Files::ReadText(dir / "default_player_data.json"), ToJsonText(files.player));
}

TEST(ShippedContentTest, ReferencesResolveToTheDatabaseOwnRecords) {
    ContentLoadResult loaded = ContentDatabase::Load(test::SourceContentDir());
    ContentDatabase& db = *loaded.database;
    LevelSO* three = db.FindLevel(3);
    ASSERT_NE(three, nullptr);
    ASSERT_FALSE(three->nextLevels.empty());
    // These checks compare pointers, not contents: a reference must lead to the very record that
    // the database finds by id. An equal copy would fail, and it would also miss state later
    // applied to the database's record.
    EXPECT_EQ(three->nextLevels.front(), db.FindLevel(three->nextLevels.front()->id));
    ASSERT_NE(three->afterLevelDoneDialog, nullptr);
    EXPECT_EQ(three->afterLevelDoneDialog, db.FindDialog(three->afterLevelDoneDialog->id));
    EXPECT_EQ(db.Roles().defaultCurrentLevel, db.FindLevel(0));
    ASSERT_NE(db.Roles().welcomeDialog, nullptr);
    EXPECT_EQ(db.Roles().welcomeDialog->levelsToUnlockOnFinish.front(), db.FindLevel(0));
    EXPECT_NE(db.FindNodeHelpDialog("spider"), nullptr);
    EXPECT_NE(db.FindHideoutLevel(), nullptr);
    for (const std::string& kind : ContentDatabase::RequiredNodeKinds())
        EXPECT_NE(db.FindNode(kind), nullptr) << kind;
}

// ---- Broken fixtures: each starts from a copy of the shipped content ----

struct BrokenCase {
    // Also becomes the test's name, with characters other than letters and digits turned into
    // underscores, so two cases must still differ after that replacement.
    const char* name;
    const char* file;  ///< content file to change, relative to the content folder
    // Edits the parsed file in place; the test then writes the result back to its own copy of the
    // content.
    std::function<void(Json&)> change;
    const char* expectedFile;  ///< suffix of the reported file
    // Has to match the reported record exactly. An empty string stands for an error that belongs
    // to the file as a whole, such as a missing node kind.
    const char* expectedRecord;
    const char* expectedMessage;  ///< fragment of the reported message
};

// Test listings name a case by its name, not by the bytes of its record.
void PrintTo(const BrokenCase& c, std::ostream* out) {
    *out << c.name;
}

// Returns a reference into the list, so callers can change the record directly. An unknown id
// marks the test as failed but does not stop it, and the first record is returned because a
// reference has to refer to something.
Json& Find(Json& list, int id) {
    for (Json& r : list)
        if (r["id"] == id) return r;
    ADD_FAILURE() << "no record " << id;
    return list[0];
}

// Removes the first record with the id and leaves at once, because erasing invalidates the
// iterator. Unlike Find, it says nothing when the id is not there.
void EraseId(Json& list, int id) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)["id"] == id) {
            list.erase(it);
            return;
        }
}

// The file that is changed and the file that is reported can differ: erasing level 1 from
// levels.json is reported against roles.json, because the role still names it. Each row gives the
// name, the file to change and the change, followed by the expected file, record and message
// fragment.
const BrokenCase kBrokenCases[] = {
    {"unknown level reference", "levels.json",
     [](Json& j) {
         // The list becomes a JSON array. Level 4 exists, since other cases look it up, so the
         // expected message concerns 99 alone.
         Find(j["allGameLevels"], 3)["nextLevels"] = {4, 99};
     },
     "levels.json", "level 3", "nextLevels names level 99, which does not exist"},
    {"unknown dialog reference", "levels.json",
     [](Json& j) { Find(j["allGameLevels"], 4)["afterLevelDoneDialog"] = 404; }, "levels.json", "level 4",
     "afterLevelDoneDialog names dialog 404"},
    {"unknown ability reference", "abilities.json",
     [](Json& j) { Find(j["allAbilities"], 3)["abilitiesToUnlock"].push_back(555); }, "abilities.json",
     "ability 3", "abilitiesToUnlock names ability 555"},
    {"unknown reference in roles", "roles.json", [](Json& j) { j["coreDialog"] = 4040; }, "roles.json",
     "role \"coreDialog\"", "names dialog 4040"},
    {"duplicate level id", "levels.json", [](Json& j) { Find(j["allGameLevels"], 4)["id"] = 5; },
     "levels.json", "level 5", "duplicate id 5"},
    {"duplicate dialog id", "dialogs.json", [](Json& j) { Find(j["allDialogs"], 7)["id"] = 6; },
     "dialogs.json", "dialog 6", "duplicate id 6"},
    {"dialog without messages", "dialogs.json",
     [](Json& j) { Find(j["allDialogs"], 6)["messages"] = Json::array(); }, "dialogs.json", "dialog 6",
     "has no messages"},
    // The ids the story's rules name are roles: a missing record is a role naming nothing.
    {"missing tutorial level", "levels.json", [](Json& j) { EraseId(j["allGameLevels"], 1); }, "roles.json",
     "role \"tutorialLevels\"", "names level 1, which does not exist"},
    {"missing first level of act 2", "levels.json", [](Json& j) { EraseId(j["allGameLevels"], 10); },
     "roles.json", "role \"actFirstLevels\"", "names level 10, which does not exist"},
    {"act first levels not three", "roles.json",
     [](Json& j) {
         // Both ids name existing levels, so the fault is the number of entries: two first levels
         // for three acts, with level 20 left out.
         j["actFirstLevels"] = Json::array({3, 10});
     },
     "roles.json", "role \"actFirstLevels\"", "should name the first level of each of the 3 acts"},
    {"harmless resources outside the tutorial", "roles.json",
     [](Json& j) { j["harmlessResourcesLevel"] = 3; }, "roles.json", "role \"harmlessResourcesLevel\"",
     "must be one of the tutorialLevels"},
    {"first level of act 3 in the wrong act", "levels.json",
     [](Json& j) { Find(j["allGameLevels"], 20)["actId"] = 2; }, "levels.json", "level 20",
     "must have actId 3"},
    {"missing story ability 0", "abilities.json", [](Json& j) { EraseId(j["allAbilities"], 0); },
     "roles.json", "role \"startingAbilities\"", "names ability 0, which does not exist"},
    {"missing story ability 3", "abilities.json", [](Json& j) { EraseId(j["allAbilities"], 3); },
     "roles.json", "role \"startingPurchasableAbilities\"", "names ability 3, which does not exist"},
    {"missing story ability 200", "abilities.json", [](Json& j) { EraseId(j["allAbilities"], 200); },
     "roles.json", "role \"startingAbilities\"", "names ability 200, which does not exist"},
    {"no starting abilities", "roles.json", [](Json& j) { j.erase("startingAbilities"); }, "roles.json",
     "role \"startingAbilities\"", "is not set"},
    {"unknown third star goal", "levels.json",
     [](Json& j) { Find(j["allGameLevels"], 4)["thirdStarGoal"] = "speed"; }, "levels.json", "level 4",
     "thirdStarGoal must be \"stashes\", \"health\" or absent, not \"speed\""},
    {"third star goal of the wrong type", "levels.json",
     [](Json& j) { Find(j["allGameLevels"], 4)["thirdStarGoal"] = 2; }, "levels.json", "level 4",
     "member \"thirdStarGoal\" should be a string"},
    {"stash goal without a stash", "levels.json",
     [](Json& j) {
         Json& level = Find(j["allGameLevels"], 4);
         level["thirdStarGoal"] = "stashes";
         // All three tiers are set to zero, so no resource node is left that could serve as the
         // stash the goal asks for.
         level["resourceNodesCount"] = level["resourceNodesL2Count"] = level["resourceNodesL3Count"] = 0;
     },
     "levels.json", "level 4", "thirdStarGoal \"stashes\" needs a stash"},
    {"Russian title missing", "levels.json", [](Json& j) { Find(j["allGameLevels"], 2)["titleRU"] = ""; },
     "levels.json", "level 2", "titleRU is empty while title is not"},
    {"English message missing", "dialogs.json",
     [](Json& j) { Find(j["allDialogs"], 5)["messages"][1]["content"] = ""; }, "dialogs.json",
     "dialog 5 message 2", "content is empty while contentRu is not"},
    {"interface text in one language", "texts.json",
     [](Json& j) { j["texts"]["menu.story"]["contentRu"] = ""; }, "texts.json", "text \"menu.story\"",
     "contentRu is empty"},
    {"upgrade description in neither language", "abilities.json",
     [](Json& j) {
         // Both languages are emptied together because the checks for one language missing beside
         // the other have nothing to compare here. This case expects a message of its own for a
         // text that is absent in both.
         Find(j["allAbilities"], 4)["description"] = Find(j["allAbilities"], 4)["descriptionRU"] = "";
     },
     "abilities.json", "ability 4", "description and descriptionRU are both empty"},
    {"e-mail without a Russian subject", "dialogs.json",
     [](Json& j) { Find(j["allDialogs"], 40)["messages"][0]["titleRu"] = ""; }, "dialogs.json",
     "dialog 40 message 1", "titleRu is empty while title is not"},
    {"wrong-typed member", "levels.json", [](Json& j) { Find(j["allGameLevels"], 3)["gridWidth"] = "8"; },
     "levels.json", "level 3", "member \"gridWidth\" should be a 32-bit integer, found string"},
    {"misspelt member", "abilities.json", [](Json& j) { Find(j["allAbilities"], 4)["healthBonsu"] = 2; },
     "abilities.json", "ability 4", "unknown member \"healthBonsu\""},
    {"missing node kind", "nodes.json", [](Json& j) { j["nodeKinds"].erase("vampire"); }, "nodes.json", "",
     "missing node kind \"vampire\""},
    {"node kind with the wrong flags", "nodes.json",
     [](Json& j) { j["nodeKinds"]["spider"]["isSpider"] = false; }, "nodes.json", "node kind \"spider\"",
     "must set hiddenDanger and isSpider"},
    {"more nodes than the maze holds", "levels.json",
     [](Json& j) { Find(j["allGameLevels"], 0)["securityNodesCount"] = 9; }, "levels.json", "level 0",
     "grid grows a maze of about 8 cells"},
    {"no hideout blueprint", "survival_levels.json",
     [](Json& j) {
         // The flag is cleared on all blueprints, since the error says that none has it. No single
         // record is to blame, so the expected record is empty.
         for (Json& l : j["allSurvivalLevels"]) l["isHideoutLevel"] = false;
     },
     "survival_levels.json", "", "no blueprint has isHideoutLevel"},
    {"default level flags not reset", "defaults/default_levels_data.json",
     [](Json& j) { Find(j["allGameLevels"], 0)["isAvailable"] = true; }, "default_levels_data.json",
     "level 0", "flags must all be false"},
    {"default level in another act", "defaults/default_levels_data.json",
     [](Json& j) { Find(j["allGameLevels"], 10)["actId"] = 1; }, "default_levels_data.json", "level 10",
     "actId is 1 but the level is in act 2"},
    {"default without an entry for a level", "defaults/default_levels_data.json",
     [](Json& j) { EraseId(j["allGameLevels"], 11); }, "default_levels_data.json", "level 11",
     "has no entry"},
    {"default dialog already shown", "defaults/default_dialogs_data.json",
     [](Json& j) { Find(j["allDialogs"], 1)["wasShowed"] = true; }, "default_dialogs_data.json", "dialog 1",
     "wasShowed must be false"},
    {"default with ability 200 not owned", "defaults/default_abilities_data.json",
     [](Json& j) { Find(j["allAbilities"], 200)["isPurchased"] = false; }, "default_abilities_data.json",
     "ability 200", "must be purchased"},
    {"default with ability 3 not for sale", "defaults/default_abilities_data.json",
     [](Json& j) { Find(j["allAbilities"], 3)["isAvailableForPurchase"] = false; },
     "default_abilities_data.json", "ability 3", "must be available for purchase"},
    {"default for an ability that does not exist", "defaults/default_abilities_data.json",
     [](Json& j) {
         // The nested braces form an object with one member, {"id": 999}, which is added as a
         // further entry of the array.
         j["allAbilities"].push_back({{"id", 999}});
     },
     "default_abilities_data.json", "ability 999", "has no ability record"},
    {"role not set", "roles.json", [](Json& j) { j.erase("spiderDialog"); }, "roles.json",
     "role \"spiderDialog\"", "is not set"},
    {"map message that is not an e-mail", "dialogs.json",
     [](Json& j) { Find(j["allDialogs"], 40)["dialogType"] = 1; }, "roles.json", "map message #0",
     "is not single"},
    {"branch reached only through its e-mail", "levels.json",
     [](Json& j) { Find(j["allGameLevels"], 3)["nextLevels"] = {4}; }, "levels.json", "level 5",
     "unlocked only by a dialog or an e-mail"},
    {"level nothing leads to", "levels.json",
     [](Json& j) { Find(j["allGameLevels"], 10)["nextLevels"] = {20}; }, "levels.json", "level 11",
     "can never be unlocked"},
    {"default player keeps a difficulty", "defaults/default_player_data.json",
     [](Json& j) { j["gameMode"] = 1; }, "default_player_data.json", "", "gameMode must be 0"},
};

class BrokenContentTest : public ::testing::TestWithParam<BrokenCase> {};

// Runs one table row: copy the content, apply the change to one file, validate the whole folder,
// then look for the expected error. The folder is validated as a whole because a fault in one file
// may be reported against another.
TEST_P(BrokenContentTest, IsReportedWithFileRecordAndReason) {
    const BrokenCase& c = GetParam();
    PersistenceFolders folders;
    // The path may include a subfolder, as in defaults/default_levels_data.json.
    const auto path = folders.Content() / c.file;
    Json j = ParseJson(*Files::ReadText(path)).value();
    c.change(j);
    // A false result means the write succeeded. If it failed, the validator would see unchanged
    // content and the missing error would be misleading.
    ASSERT_FALSE(Files::WriteTextAtomic(path, DumpJson(j)));

    const ContentErrors errors = ContentValidator::ValidateFolder(folders.Content());

    // One matching error is enough and further errors are accepted, because a single change can
    // break several rules: a level that disappears may be named by a role and by other levels.
    bool found = false;
    for (const ContentError& e : errors) {
        const std::string suffix = c.expectedFile;
        // The reported file carries its folder, so only its end is compared. The length is checked
        // first because the subtraction is unsigned: for a name shorter than the suffix it would
        // wrap to a huge position and compare would throw.
        const bool fileMatches = e.file.size() >= suffix.size() &&
                                 e.file.compare(e.file.size() - suffix.size(), suffix.size(), suffix) == 0;
        // The record must be equal, while the message need only contain the fragment, so a row can
        // leave out the rest of the wording.
        if (fileMatches && e.record == c.expectedRecord &&
            e.message.find(c.expectedMessage) != std::string::npos)
            found = true;
    }
    EXPECT_TRUE(found) << "expected " << c.expectedFile << ": " << c.expectedRecord << ": "
                       << c.expectedMessage << "\ngot:\n"
                       << Describe(errors);
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenContentTest, ::testing::ValuesIn(kBrokenCases),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) {
                             std::string n;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "unknown level reference" becomes
                             // unknown_level_reference.
                             for (char ch : std::string(info.param.name)) n += std::isalnum(ch) ? ch : '_';
                             return n;
                         });

// Upgrade cards show their abilityImage: a name without an SVG in the sprite folder beside
// the content is reported, and the shipped pictures are found.
TEST(ContentSpritesTest, AnImageWithoutItsSpriteIsReported) {
    PersistenceFolders folders;
    // The sprites are looked up beside the content folder, so the test builds the same layout
    // around its copy: the parent of the content folder, then assets/sprites.
    const fs::path sprites = folders.Content().parent_path() / "assets" / "sprites";
    fs::create_directories(sprites);
    for (const auto& entry :
         fs::directory_iterator(test::SourceContentDir().parent_path() / "assets" / "sprites"))
        fs::copy_file(entry.path(), sprites / entry.path().filename(), fs::copy_options::overwrite_existing);
    // This baseline shows that the copied layout validates without errors, so the two errors found
    // further down come from the two changes made in between.
    EXPECT_TRUE(ContentValidator::ValidateFolder(folders.Content()).empty())
        << Describe(ContentValidator::ValidateFolder(folders.Content()));

    // Here the record stays as it is and its picture disappears; below, the picture files stay and
    // a survival ability names one that does not exist. The two cases cover both sides of the
    // lookup and both ability files.
    fs::remove(sprites / "ability_threads.svg");
    const auto path = folders.Content() / "survival_abilities.json";
    Json j = ParseJson(*Files::ReadText(path)).value();
    Find(j["allAbilities"], 3)["abilityImage"] = "no_such_picture";
    ASSERT_FALSE(Files::WriteTextAtomic(path, DumpJson(j)));

    const ContentErrors errors = ContentValidator::ValidateFolder(folders.Content());
    // The exact count has to hold before the errors are indexed. It also means that just one
    // record may use ability_threads: a second upgrade card with that picture would add a third
    // error. The checks below expect the story ability's error before the survival ability's.
    ASSERT_EQ(errors.size(), 2u) << Describe(errors);
    EXPECT_EQ(errors[0].record, "ability 4");
    EXPECT_NE(errors[0].message.find("abilityImage \"ability_threads\" has no sprite"), std::string::npos);
    EXPECT_EQ(errors[1].record, "survival ability 3");
    EXPECT_NE(errors[1].message.find("\"no_such_picture\" has no sprite"), std::string::npos);
}

TEST(BrokenContentFileTest, MalformedJsonNamesTheLineAndColumn) {
    PersistenceFolders folders;
    ASSERT_FALSE(
        Files::WriteTextAtomic(folders.Content() / "dialogs.json",
                               "{\n  \"allDialogs\": [\n    {\"id\": 1,, \"title\": \"x\"}\n  ]\n}\n"));
    const ContentErrors errors = ContentValidator::ValidateFolder(folders.Content());
    bool found = false;
    // The record is expected to be empty, since a file that does not parse has no records to name.
    // The path is compared in full and with forward slashes, unlike the suffix match in the table
    // test.
    for (const ContentError& e : errors)
        if (e.file == (folders.Content() / "dialogs.json").generic_string() && e.record.empty() &&
            e.message.find("malformed JSON at line 3, column 14") != std::string::npos)
            found = true;
    EXPECT_TRUE(found) << Describe(errors);
}

TEST(BrokenContentFileTest, AMissingFileAndAWrongShapeAreReported) {
    PersistenceFolders folders;
    fs::remove(folders.Content() / "nodes.json");
    // The key is right but holds an object instead of an array, so the text parses and the fault
    // lies in its shape.
    ASSERT_FALSE(
        Files::WriteTextAtomic(folders.Content() / "abilities.json", R"({"allAbilities": {"id": 0}})"));
    const ContentErrors errors = ContentValidator::ValidateFolder(folders.Content());
    // Both faults are in the same folder and both must be reported, so validation may not stop at
    // the first unusable file.
    const std::string all = Describe(errors);
    EXPECT_NE(all.find("nodes.json: file is missing"), std::string::npos) << all;
    EXPECT_NE(all.find("abilities.json: \"allAbilities\" should be an array, found object"),
              std::string::npos)
        << all;
}

}  // namespace
}  // namespace hb
