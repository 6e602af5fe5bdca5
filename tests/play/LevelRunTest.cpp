// Where run records go: the record file, and the setting that keeps the last runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/PreferenceKeys.h"
#include "core/StoryTestFixture.h"
#include "engine/base/Files.h"
#include "engine/base/Preferences.h"
#include "play/LevelRun.h"
#include "replay/RunRecord.h"

namespace hb {
namespace {

class LevelRunTest : public ::testing::Test {
protected:
    // Constructed before the test body and destroyed after TearDown, so the folders exist for as
    // long as a test writes or reads in them.
    test::TempFolders folders;
    // The settings are static and outlive a test. Without this reset, a record file or seed pinned
    // by one test would still apply in the next.
    void TearDown() override { LevelRun::Settings() = {}; }

    // Reads every kept file back through the record parser, so a run counts only if its text still
    // parses. The set makes directory order irrelevant, and the folder must exist, because
    // directory_iterator throws on a missing one.
    static std::set<std::string> KeptLevels() {
        std::set<std::string> levels;
        for (const auto& e : std::filesystem::directory_iterator(LevelRun::RecentRunsFolder())) {
            std::string error;
            const auto record = RunRecordFromText(*Files::ReadText(e.path()), "run", error);
            EXPECT_TRUE(record) << error;
            if (record) levels.insert(std::to_string(record->level));
        }
        return levels;
    }
};

TEST_F(LevelRunTest, TheSettingKeepsTheLastTwentyRunsAndNoMore) {
    EXPECT_FALSE(LevelRun::Recording());
    EXPECT_FALSE(LevelRun::SeedForNextLevel()) << "no recording: the generator is left alone";
    Preferences::SetInt(prefs::kKeepRecentRuns, 1);
    ASSERT_TRUE(LevelRun::Recording());
    EXPECT_TRUE(LevelRun::SeedForNextLevel()) << "a recorded level has a seed of its own";
    RunRecord r;
    // Writes three runs more than are kept. With a limit of 20, levels 0 to 22 go out and 3 to 22
    // must remain.
    for (int level = 0; level < kRecentRunsKept + 3; ++level) {
        r.level = level;
        LevelRun::Deliver(r);  // within a second: the names still sort in the order written
    }
    std::set<std::string> expected;
    for (int level = 3; level < kRecentRunsKept + 3; ++level) expected.insert(std::to_string(level));
    EXPECT_EQ(KeptLevels(), expected) << "the three oldest went";
}

TEST_F(LevelRunTest, ARecordFileTakesTheLastRunAndAPinnedSeedWins) {
    const std::filesystem::path file = folders.Data() / "run.json";
    LevelRun::Settings().recordFile = file;
    LevelRun::Settings().pinnedSeed = 42;
    // The exact value matters here: an active recording also yields a seed, so a mere check for
    // one would not prove that 42 was used.
    EXPECT_EQ(LevelRun::SeedForNextLevel(), 42u);
    RunRecord r;
    r.level = 5;
    LevelRun::Deliver(r);
    r.level = 6;
    LevelRun::Deliver(r);
    std::string error;
    const auto back = RunRecordFromText(*Files::ReadText(file), "run.json", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->level, 6);
    EXPECT_FALSE(std::filesystem::exists(LevelRun::RecentRunsFolder())) << "the setting is off";
}

}  // namespace
}  // namespace hb
