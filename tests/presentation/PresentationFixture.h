#pragma once
// Shared by the presentation suite: a fresh data folder over the game's real content,
// the managers built by a Loader as every scene builds them, a world to drive by hand.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/GameManager.h"
#include "engine/World.h"
#include "engine/base/Files.h"
#include "engine/base/Preferences.h"
#include "persistence/ContentDatabase.h"
#include "scenes/ManagerTemplates.h"

namespace hb::test {

/// The game's content from the source tree, loaded once for the whole run.
inline void InstallGameContent() {
    if (ContentDatabase::Get()) return;
    ContentLoadResult loaded = ContentDatabase::Load(std::filesystem::path(HB_SOURCE_DIR) / "content");
    ContentDatabase::Install(std::move(loaded.database));
}

/// A temporary persistent data folder (removed afterwards) with the repository's content
/// as the resource folder.
class GameFolders {
public:
    GameFolders() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hexbreach-pres-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        Files::SetPersistentDataPath(root_);
        Files::SetResourcePath(std::filesystem::path(HB_SOURCE_DIR) / "content");
        Preferences::Reload();
    }
    ~GameFolders() {
        Files::SetPersistentDataPath({});
        Files::SetResourcePath({});
        Preferences::Reload();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    GameFolders(const GameFolders&) = delete;
    GameFolders& operator=(const GameFolders&) = delete;

private:
    std::filesystem::path root_;
};

/// A world whose managers exist, as after a scene's Loader.
class ManagedWorld : public ::testing::Test {
protected:
    GameFolders folders;
    World world;

    void SetUp() override {
        InstallGameContent();
        CreateLoader(world, ManagerTemplates::Game());
        ASSERT_TRUE(GameManager::instance);
    }
    GameManager& Game() { return *GameManager::instance; }
    /// One frame of `seconds`.
    void Step(float seconds = 1.0f / 60.0f) { world.Frame(seconds); }
    void StepFor(float seconds, float frame = 1.0f / 60.0f) {
        for (float t = 0.0f; t < seconds - 1e-6f; t += frame) world.Frame(frame);
    }
};

}  // namespace hb::test
