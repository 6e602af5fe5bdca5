#pragma once
// A fresh preferences folder, the null audio back end and the source tree's assets for
// the shell's tests. The sound manager comes from the game's own template, so its
// sources and clips are the ones the game plays with.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Files.h"
#include "engine/base/Preferences.h"
#include "scenes/ManagerTemplates.h"
#include "shell/SoundManager.h"

namespace hb::test {

class ShellFolders {
public:
    ShellFolders() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hexbreach-shell-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        Files::SetPersistentDataPath(root_);
        Files::SetResourcePath(HB_SOURCE_DIR "/content");  // the assets/ folder lies beside it
        Preferences::Reload();
    }
    ~ShellFolders() {
        Files::SetPersistentDataPath({});
        Files::SetResourcePath({});
        Preferences::Reload();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ShellFolders(const ShellFolders&) = delete;
    ShellFolders& operator=(const ShellFolders&) = delete;

private:
    std::filesystem::path root_;
};

class SoundFixture : public ::testing::Test {
protected:
    ShellFolders folders;
    NullAudioBackend backend;
    ScopedAudioBackend useBackend{backend};
    std::unique_ptr<World> worldOwner = std::make_unique<World>();
    World& world = *worldOwner;

    /// The game's sound manager, built from its template; its start step runs with the
    /// first frame.
    SoundManager& CreateSoundManager() {
        return *world.Instantiate(ManagerTemplates::Game().soundManager).GetComponent<SoundManager>();
    }
    /// Frames of `dt` seconds until `seconds` of game time have passed.
    void Advance(double seconds, float dt = 0.05f) {
        for (double t = 0; t < seconds - 1e-9; t += dt) world.Frame(dt);
    }
    void TearDown() override { worldOwner.reset(); }
};

}  // namespace hb::test
