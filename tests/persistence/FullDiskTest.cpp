// Saving onto a full disk: the save fails loudly, the previous file is left whole, the
// game's state in memory is kept, and the next save after space came back succeeds.
// The disk is a small tmpfs mounted for the test (root only; skipped with a message
// where mounting is not allowed).

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/GameManager.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "persistence/LevelSO.h"
#include "persistence/LevelsListDTO.h"
#include "persistence/PersistanceHelper.h"
#include "persistence/PersistenceTestSupport.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

/// A tmpfs of `kilobytes` mounted on a fresh folder while alive.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes) {
        std::string pattern = (fs::temp_directory_path() / "hexbreach-full-disk-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0700";
        if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
            mounted_ = true;
        else
            error_ = std::strerror(errno);
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    bool Mounted() const { return mounted_; }
    const std::string& Error() const { return error_; }
    const fs::path& Path() const { return path_; }

    /// Fills what is left with one file; returns its path.
    fs::path Fill() const {
        fs::path filler = path_ / "filler";
        std::ofstream out(filler, std::ios::binary);
        const std::string block(4096, 'x');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
        for (int i = 0; i < 4096 && out; ++i) out.put('x');  // the last partial block
        return filler;
    }

private:
    fs::path path_;
    bool mounted_ = false;
    std::string error_;
};

TEST(FullDiskTest, ASaveOntoAFullDiskKeepsThePreviousFileAndTheGameState) {
    test::PersistenceFolders folders;  // content (the defaults) on the normal disk
    SmallDisk disk(256);
    if (!disk.Mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << disk.Error()
                     << "); the full-disk test needs root with CAP_SYS_ADMIN";
    Files::SetPersistentDataPath(disk.Path());
    test::StoryWorld story(folders);
    GameManager& gm = story.CreateGameManager();  // the four story files, on the small disk
    const fs::path levelsFile = disk.Path() / PersistanceHelper::levelsDataFileName;
    const std::string before = Files::ReadText(levelsFile).value();
    LevelSO& level = *story.db->FindLevel(3);
    ASSERT_FALSE(level.isUnlocked);

    const fs::path filler = disk.Fill();
    LogCapture log;
    gm.UnlockLevel(&level);

    EXPECT_TRUE(log.ContainsFragment("Cant save " + levelsFile.string()));
    EXPECT_TRUE(log.ContainsFragment(std::strerror(ENOSPC)));
    EXPECT_EQ(Files::ReadText(levelsFile), before) << "the previous save is whole";
    EXPECT_TRUE(level.isUnlocked) << "the game keeps what happened in memory";
    for (const auto& e : fs::directory_iterator(disk.Path()))
        EXPECT_FALSE(e.path().filename().string().ends_with(".tmp")) << "no half-written temporary is left";

    // Space again: the next change saves everything the game holds, the failed one too.
    fs::remove(filler);
    log.Clear();
    gm.UnlockLevel(story.db->FindLevel(4));
    EXPECT_FALSE(log.ContainsFragment("Cant save"));
    auto saved = LevelsListDTO::CreateFromJSON(Files::ReadText(levelsFile).value());
    ASSERT_TRUE(saved);
    int unlocked = 0;
    for (const LevelDTO& e : saved->allGameLevels) unlocked += (e.id == 3 || e.id == 4) && e.isUnlocked;
    EXPECT_EQ(unlocked, 2);
    Files::SetPersistentDataPath(folders.Data());
}

}  // namespace
}  // namespace hb
