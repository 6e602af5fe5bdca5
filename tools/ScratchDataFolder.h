#pragma once
// A temporary data folder for the tool's bot games: created empty, marked as throwaway
// data (saves there skip fsync, so a bot run is bound by the processor, not the disk),
// and removed with its content when the object goes.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "core/GameManager.h"
#include "core/PreferenceKeys.h"
#include "engine/base/Files.h"
#include "engine/base/Preferences.h"
#include "persistence/ContentDatabase.h"
#include "persistence/ContentRoles.h"
#include "persistence/DialogSO.h"
#include "scenes/ManagerTemplates.h"

namespace hb::tool {

class ScratchDataFolder {
public:
    ScratchDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hexbreach-bot-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchDataFolder() {
        if (path_.empty()) return;
        if (Files::IsThrowaway(path_ / "x")) Files::SetThrowawayFolder({});
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

    /// Empty when the folder could not be made.
    const std::filesystem::path& Path() const { return path_; }
    /// Makes the folder the game's data folder, its writes throwaway.
    void Use() const {
        Files::SetPersistentDataPath(path_);
        Files::SetThrowawayFolder(path_);
    }

private:
    std::filesystem::path path_;
};

/// The game's managers for a story bot game: the survival game state stays out, so no
/// game made in a tool asks the game server for anything.
inline ManagerTemplates StoryBotTemplates() {
    ManagerTemplates t = ManagerTemplates::Game();
    t.survivalGameManager.build = nullptr;
    return t;
}

/// A player who has seen the tutorials: the first level's help panel and the
/// first-encounter and first-use dialogs are behind them, so none of them covers the
/// board when the bot taps. Call with the game state of the bot's data folder.
inline void MarkTutorialsSeen(GameManager& gm) {
    Preferences::SetInt(prefs::kLevelHelpPanelAppeared, 1);
    for (const prefs::NodeShownKey& k : prefs::kNodeShownKeys) Preferences::SetInt(k.key, 1);
    const ContentDatabase* db = ContentDatabase::Get();
    if (!db) return;
    const ContentRoles& r = db->Roles();
    for (DialogSO* d :
         {r.securityDialog, r.vulnareabilityDialog, r.coreDialog, r.resourceDialog, r.emptyDialog,
          r.firstSystemAlertDialog, r.spiderDialog, r.vampireDialog, r.circumspectionShieldDialogSO,
          r.instaHackDialogSO, r.nullifierDialogSO, r.runtimeRepairDialogSO})
        if (d && !d->wasShowed) gm.MarkDialogAsShown(d);
}

}  // namespace hb::tool
