#pragma once
// StoryProgression: where the player is in the story. The difficulty, the current and the
// selected level, the act reached, whether the story is finished, and the saved states of
// the levels, dialogs and upgrades with the rules that move a level's flags.
//
// Every change of a record's state flag is written through to its save file at once
// (PersistanceHelper). It raises no event: GameManager, its owner, does that.
//
// Content records (LevelSO, DialogSO, AbilitySO and their lists) are owned by the content
// database for the whole process; the pointers here never dangle.

#include "core/GameMode.h"
#include "persistence/AbilitiesListDTO.h"
#include "persistence/DialogsListDTO.h"
#include "persistence/LevelStars.h"
#include "persistence/LevelsListDTO.h"
#include "persistence/StoryIds.h"

namespace hb {

struct AbilitiesListSO;
struct DialogSO;
struct DialogsListSO;
struct LevelSO;
struct LevelsListSO;

/// The story's content as the manager template hands it over.
struct StoryContent {
    LevelsListSO* levels = nullptr;
    DialogsListSO* dialogs = nullptr;
    AbilitiesListSO* abilities = nullptr;
    /// The level to start on when the saved states make none available.
    LevelSO* defaultCurrentLevel = nullptr;
    StoryIds ids;
};

class StoryProgression {
public:
    void SetContent(const StoryContent& content) { content_ = content; }
    const StoryContent& Content() const { return content_; }
    const StoryIds& Ids() const { return content_.ids; }

    GameMode Mode() const { return mode_; }
    void SetMode(GameMode mode) { mode_ = mode; }

    LevelSO* CurrentLevel() const { return currentLevel_; }
    /// Makes `level` current and closes the levels it blocks for this run.
    void SetCurrentLevel(LevelSO* level);
    /// `level` current for a run outside the story (the network of the day): nothing blocked.
    void SetCurrentLevelOutsideTheStory(LevelSO* level) { currentLevel_ = level; }
    /// When no level is current: the last available record in list order, else the default.
    /// The act reached follows the current level.
    void SetDefaultCurrentLevel();
    LevelSO* SelectedLevel() const { return selectedLevel_; }
    void SetSelectedLevel(LevelSO* level) { selectedLevel_ = level; }
    int AvailableAct() const { return availableAct_; }
    /// The act reached from the records as they stand: the highest act of a level that is
    /// unlocked or complete (1 when there is none). Call once the saved states are
    /// applied (at creation, after a story restart).
    void RefreshActReached();
    /// The level record with `id`, or nullptr.
    LevelSO* FindLevel(int id) const;
    bool IsGameFinished() const { return gameFinished_; }
    void SetGameFinished(bool finished) { gameFinished_ = finished; }

    /// Unlocked and available; the act reached becomes the level's act when that is higher
    /// (an act once reached stays reached).
    void UnlockLevel(LevelSO* level);
    /// The current level's blocked levels: blocked for this run, not available.
    void BlockLevelsIfNeeded();
    void PersistCompletedLevel();
    /// The current level's next levels are unlocked; without any the story is finished.
    void UnlockNextLevels();
    /// Closes the tutorial (unlocked, not available, complete) when the current level is not
    /// a tutorial level or `initialLock`; then saves the levels and applies them.
    void MarkTutorialLevelsAsLocked(bool initialLock);
    /// A defeat in normal difficulty: the current act starts again from its first level.
    void MarkAllLevelsAsLocked();
    void MarkDialogAsShown(DialogSO* dialog);
    /// Adds `earned` to the level's stars, in the record and its saved state; the file is
    /// written with the level's next change (a win writes it at once).
    void AddStars(LevelSO& level, const LevelStars& earned);
    /// Writes the level records' stars into the saved level states (and their file) when
    /// they differ: after the states were replaced by a new story's.
    void KeepStarsOfRecords();
    /// Applies the saved level, dialog and upgrade states to the records.
    void UpdateSOWithUsersData();

    LevelsListDTO& Levels() { return levels_; }
    const LevelsListDTO& Levels() const { return levels_; }
    void SetLevels(const LevelsListDTO& levels) { levels_ = levels; }
    DialogsListDTO& Dialogs() { return dialogs_; }
    const DialogsListDTO& Dialogs() const { return dialogs_; }
    void SetDialogs(const DialogsListDTO& dialogs) { dialogs_ = dialogs; }
    AbilitiesListDTO& Abilities() { return abilities_; }
    const AbilitiesListDTO& Abilities() const { return abilities_; }
    void SetAbilities(const AbilitiesListDTO& abilities) { abilities_ = abilities; }

private:
    StoryContent content_;
    GameMode mode_ = GameMode::StoryEasy;  ///< replaced at creation from the player file
    LevelSO* currentLevel_ = nullptr;
    LevelSO* selectedLevel_ = nullptr;
    int availableAct_ = 1;
    bool gameFinished_ = false;
    LevelsListDTO levels_;        ///< saved level states
    DialogsListDTO dialogs_;      ///< saved dialog states
    AbilitiesListDTO abilities_;  ///< saved upgrade states
};

}  // namespace hb
