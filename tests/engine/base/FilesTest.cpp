/*
 * Tests reading, atomic replacement and the folder settings behind them, mostly on real files in a
 * temporary folder. A write reports failure through an optional error text, so std::nullopt means
 * success, while a read gives an empty optional when there is no file. The data, resource and
 * throwaway folders are settings of the whole process, so each test that changes one sets it back
 * with an empty path at its end. Leftover temporaries are looked for by comparing the complete
 * list of names in a folder with the expected one.
 */
#include "engine/base/Files.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../TempFolder.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

// Directory iteration has no defined order, so the names are sorted to make comparisons stable.
// Names that begin with a dot are listed too, which is what lets a forgotten temporary show up;
// subfolders are named but not entered.
std::vector<std::string> FolderEntries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FilesTest, WriteCreatesTheFolderReplacesTheFileAndLeavesNoTemporary) {
    test::TempFolder tmp;
    const fs::path file = tmp.Path() / "a" / "b" / "levels_data.json";
    EXPECT_FALSE(Files::Exists(file));
    EXPECT_FALSE(Files::ReadText(file));

    // Neither "a" nor "a/b" exists yet, so this write has to create both parents.
    ASSERT_EQ(Files::WriteTextAtomic(file, "first"), std::nullopt);
    EXPECT_EQ(Files::ReadText(file), "first");
    // The explicit length keeps the zero byte inside the text: three letters, the zero, two
    // letters and the newline make 7. Without it the string would end after "sec".
    ASSERT_EQ(Files::WriteTextAtomic(file, std::string("sec\0nd\n", 7)), std::nullopt);
    EXPECT_EQ(Files::ReadText(file), std::string("sec\0nd\n", 7));
    // An empty file is not a missing one: reading it gives an optional that holds "", unlike the
    // empty optional checked at the start.
    ASSERT_EQ(Files::WriteTextAtomic(file, ""), std::nullopt);
    EXPECT_EQ(Files::ReadText(file), "");

    EXPECT_EQ(FolderEntries(file.parent_path()), std::vector<std::string>{"levels_data.json"});
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask keeps the group and other permission bits: mode 0600 gives 0 and passes, 0644 would
    // give 044 and fail.
    EXPECT_EQ(st.st_mode & 077, 0u) << "save files are the player's own";
}

TEST(FilesTest, FailedWriteReturnsErrorKeepsOldFileAndRemovesTemporary) {
    test::TempFolder tmp;
    // The target name is taken by a folder that is not empty: the rename must fail.
    const fs::path target = tmp.Path() / "player_data.json";
    fs::create_directories(target / "inside");
    const auto error = Files::WriteTextAtomic(target, "new");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("player_data.json"), std::string::npos) << *error;
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    // The failed rename comes after the new text was written somewhere, so a single entry here
    // proves that the error path cleaned up.
    EXPECT_EQ(FolderEntries(tmp.Path()), std::vector<std::string>{"player_data.json"});

    // The folder cannot be created because a file sits where it should be.
    std::ofstream(tmp.Path() / "plain") << "x";
    const auto folderError = Files::WriteTextAtomic(tmp.Path() / "plain" / "x.json", "y");
    ASSERT_TRUE(folderError);
    EXPECT_EQ(Files::ReadText(tmp.Path() / "plain"), "x");
}

TEST(FilesTest, ReadersNeverSeeAPartialFile) {
    test::TempFolder tmp;
    const fs::path file = tmp.Path() / "dialogs_info.json";
    // Big enough to need several write() calls, different per writer.
    std::vector<std::string> versions;
    // Each version is 3 << 20 = 3145728 copies of one letter, so a truncated text or a mix of two
    // writers equals none of the three.
    for (char c : {'a', 'b', 'c'}) versions.push_back(std::string(3 << 20, c));
    // The file must exist before the reader starts, because the reader counts a missing file as
    // bad.
    ASSERT_EQ(Files::WriteTextAtomic(file, versions[0]), std::nullopt);

    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    // Reads until told to stop, and stop is set only after the writers are joined, so reading goes
    // on for as long as there are writes. Failures are counted in an atomic and checked once after
    // the join.
    std::thread reader([&] {
        while (!stop) {
            auto text = Files::ReadText(file);
            if (!text || (*text != versions[0] && *text != versions[1] && *text != versions[2])) ++bad;
        }
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < 3; ++w)
        writers.emplace_back([&, w] {
            // Three writers with four rounds each make twelve replacements racing for one name.
            // Writers that shared a temporary could mix their letters or fail the rename.
            for (int i = 0; i < 4; ++i) EXPECT_EQ(Files::WriteTextAtomic(file, versions[w]), std::nullopt);
        });
    for (auto& t : writers) t.join();
    stop = true;
    reader.join();
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(FolderEntries(tmp.Path()), std::vector<std::string>{"dialogs_info.json"});
}

TEST(FilesTest, FoldersFollowSettingsAndDefaults) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The text is copied because a later setenv may invalidate the pointer from getenv. Afterwards
    // the pointer serves only to tell whether the variable was set.
    const std::string savedXdg = oldXdg ? oldXdg : "";

    setenv("XDG_DATA_HOME", "/tmp/hb-xdg", 1);
    // An empty path removes the override and brings back the default. The variable is changed
    // first, so the result holds whether the default is worked out here or on the next query.
    Files::SetPersistentDataPath({});
    EXPECT_EQ(Files::PersistentDataPath(), fs::path("/tmp/hb-xdg/hexbreach"));
    Files::SetPersistentDataPath("/somewhere/else");
    EXPECT_EQ(Files::PersistentDataPath(), fs::path("/somewhere/else"));
    unsetenv("XDG_DATA_HOME");
    Files::SetPersistentDataPath({});
    if (const char* home = std::getenv("HOME")) {
        EXPECT_EQ(Files::PersistentDataPath(), fs::path(home) / ".local/share/hexbreach");
    }
    // No else branch is needed: the variable was already unset above, which is the right state if
    // it was absent at the start. The content variable below is last left set, so it needs both
    // branches.
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    Files::SetPersistentDataPath({});

    // A build finds the source tree's content folder by itself.
    const char* oldContent = std::getenv("HEXBREACH_CONTENT_DIR");
    const std::string savedContent = oldContent ? oldContent : "";
    unsetenv("HEXBREACH_CONTENT_DIR");
    Files::SetResourcePath({});
    // Both sides are normalised, so a different spelling of the same folder, such as one with
    // "..", still compares equal.
    EXPECT_EQ(fs::weakly_canonical(Files::ResourcePath()),
              fs::weakly_canonical(fs::path(HB_SOURCE_DIR) / "content"));
    setenv("HEXBREACH_CONTENT_DIR", "/opt/hexbreach/content", 1);
    Files::SetResourcePath({});
    EXPECT_EQ(Files::ResourcePath(), fs::path("/opt/hexbreach/content"));
    Files::SetResourcePath("/elsewhere");
    EXPECT_EQ(Files::ResourcePath(), fs::path("/elsewhere"));
    if (oldContent)
        setenv("HEXBREACH_CONTENT_DIR", savedContent.c_str(), 1);
    else
        unsetenv("HEXBREACH_CONTENT_DIR");
    Files::SetResourcePath({});
}

TEST(FilesTest, StaleTemporariesOfDeadWritersAreRemovedOthersKept) {
    test::TempFolder dir;
    // A pid far above any live process stands for a writer killed mid-save.
    const std::filesystem::path dead = dir.Path() / ".levels_data.json.999999999.3.tmp";
    // A temporary's name is a dot, the target's name, the writer's pid, a number and ".tmp". This
    // one carries the pid of the running test, so its writer is alive and the file must stay.
    const std::filesystem::path mine =
        dir.Path() / (".player_data.json." + std::to_string(::getpid()) + ".0.tmp");
    const std::filesystem::path save = dir.Path() / "levels_data.json";
    const std::filesystem::path lookalike = dir.Path() / ".notes.tmp";
    for (const auto& p : {dead, mine, save, lookalike}) ASSERT_FALSE(Files::WriteTextAtomic(p, "{}"));

    EXPECT_EQ(Files::RemoveStaleTemporaries(dir.Path()), 1);
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(mine));
    EXPECT_TRUE(std::filesystem::exists(save));
    EXPECT_TRUE(std::filesystem::exists(lookalike));
}

// The throwaway setting covers its folder and everything below it, and nothing else:
// a player's saves beside it are always flushed.
TEST(FilesTest, OnlyFilesInsideTheThrowawayFolderSkipTheFlush) {
    test::TempFolder tmp;
    const fs::path bot = tmp.Path() / "bot";
    Files::SetThrowawayFolder(bot);
    struct Case {
        fs::path file;
        bool throwaway;
    };
    // The two paths with ".." need resolving before the comparison: bot/sub/../x.json is inside,
    // bot/../player is not. None of these files exists yet, so the answer has to come from the
    // path alone.
    const Case cases[] = {
        {bot / "levels_data.json", true},
        {bot / "deeper" / "player_data.json", true},
        {bot / "sub" / ".." / "x.json", true},
        {tmp.Path() / "bot2" / "levels_data.json", false},  // a sibling whose name starts the same
        {tmp.Path() / "levels_data.json", false},
        {bot / ".." / "player" / "levels_data.json", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Files::IsThrowaway(c.file), c.throwaway) << c.file;
    // Writes there still replace the file whole.
    ASSERT_EQ(Files::WriteTextAtomic(bot / "levels_data.json", "bot"), std::nullopt);
    EXPECT_EQ(Files::ReadText(bot / "levels_data.json"), "bot");
    EXPECT_EQ(FolderEntries(bot), std::vector<std::string>{"levels_data.json"});

    // The empty path switches the setting off, for the check below as well as for later tests.
    Files::SetThrowawayFolder({});
    EXPECT_FALSE(Files::IsThrowaway(bot / "levels_data.json"));
}

}  // namespace
}  // namespace hb
