#pragma once
// Shared by the persistence suites: a private copy of the real content folder (so
// the defaults and records are the game's own) and a private data folder, a World
// with a GameManager over the copy's records, and small file helpers.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/base/Files.h"
#include "engine/base/Preferences.h"
#include "persistence/ContentDatabase.h"
#include "persistence/LevelSO.h"

namespace hb::test {

namespace fs = std::filesystem;

inline fs::path SourceContentDir() {
    return fs::path(HB_SOURCE_DIR) / "content";
}

/// A temporary root holding "content" (a copy of the real content, or empty) and
/// "data"; the engine's folders point there while it lives.
class PersistenceFolders {
public:
    explicit PersistenceFolders(bool copyContent = true) {
        std::string pattern = (fs::temp_directory_path() / "hexbreach-persistence-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        fs::create_directories(root_ / "data");
        if (copyContent)
            fs::copy(SourceContentDir(), root_ / "content", fs::copy_options::recursive);
        else
            fs::create_directories(root_ / "content");
        Files::SetPersistentDataPath(root_ / "data");
        Files::SetResourcePath(root_ / "content");
        Preferences::Reload();
    }
    ~PersistenceFolders() {
        Files::SetPersistentDataPath({});
        Files::SetResourcePath({});
        Preferences::Reload();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    PersistenceFolders(const PersistenceFolders&) = delete;
    PersistenceFolders& operator=(const PersistenceFolders&) = delete;

    fs::path Root() const { return root_; }
    fs::path Data() const { return root_ / "data"; }
    fs::path Content() const { return root_ / "content"; }
    fs::path DataFile(std::string_view name) const { return Data() / name; }
    fs::path DefaultFile(std::string_view name) const {
        return Content() / "defaults" / (std::string(name) + ".json");
    }

    std::string ReadData(std::string_view name) const { return Files::ReadText(DataFile(name)).value_or(""); }
    void WriteData(std::string_view name, std::string_view text) const {
        ASSERT_FALSE(Files::WriteTextAtomic(DataFile(name), text).has_value());
    }
    /// Names in the data folder that start with `prefix`.
    std::vector<std::string> DataFilesStartingWith(std::string_view prefix) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Data())) {
            std::string n = e.path().filename().string();
            if (n.rfind(prefix, 0) == 0) names.push_back(n);
        }
        return names;
    }

private:
    fs::path root_;
};

/// The content of the folders' copy, a World, and the GameManager template over it.
class StoryWorld {
public:
    explicit StoryWorld(const PersistenceFolders& folders) {
        ContentLoadResult loaded = ContentDatabase::Load(folders.Content());
        EXPECT_TRUE(loaded.ok()) << (loaded.errors.empty() ? "" : loaded.errors.front().ToString());
        db = std::move(loaded.database);
    }

    /// Creates the GameManager (its creation reads the four story files).
    GameManager& CreateGameManager() {
        Template t{"GameManager", [this](Object& o) {
                       GameManager& gm = o.AddComponent<GameManager>();
                       gm.SetContent({.levels = &db->Levels(),
                                      .dialogs = &db->Dialogs(),
                                      .abilities = &db->Abilities(),
                                      .defaultCurrentLevel = db->Roles().defaultCurrentLevel,
                                      .ids = db->Roles().storyIds});
                   }};
        return *world.Instantiate(t).GetComponent<GameManager>();
    }

    std::unique_ptr<ContentDatabase> db;
    World world;
};

}  // namespace hb::test
