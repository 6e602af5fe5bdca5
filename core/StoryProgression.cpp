/*
 * Moves the story's level, dialog and star state forward and back. That state exists twice: in the
 * content records, which rules such as the choice of a current level read, and in the saved
 * entries (levels_, dialogs_, abilities_). A change to one level or dialog starts at its record
 * and is copied to its entry, while the two bulk locks edit the entries, save them and then apply
 * them back to the records. The level-end steps work on currentLevel_ and do nothing while it is
 * null, so it has to be set first.
 */
#include "core/StoryProgression.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "persistence/AbilitiesListSO.h"
#include "persistence/ContentRecordsHelper.h"
#include "persistence/DialogSO.h"
#include "persistence/DialogsListSO.h"
#include "persistence/LevelSO.h"
#include "persistence/LevelsListSO.h"
#include "persistence/PersistanceHelper.h"

namespace hb {

namespace {
std::string LevelIdText(const LevelSO* level) {
    return level ? std::to_string(level->id) : std::string("none");
}
}  // namespace

void StoryProgression::SetCurrentLevel(LevelSO* level) {
    // Must come before the blocking step, which reads the list from currentLevel_; a null level
    // clears the current one and blocks nothing.
    currentLevel_ = level;
    BlockLevelsIfNeeded();
}

void StoryProgression::SetDefaultCurrentLevel() {
    const std::string before = LevelIdText(currentLevel_);
    if (!currentLevel_) {
        if (content_.levels) {
            // No break, so the last match wins: with levels 3 and 7 available in list order, 7 is
            // chosen.
            for (LevelSO* level : content_.levels->allGameLevels)
                if (level && level->isAvailable) currentLevel_ = level;
        }
        if (!currentLevel_) currentLevel_ = content_.defaultCurrentLevel;
    }
    // Runs for a level that was already current too, and can lower the act, unlike UnlockLevel.
    if (currentLevel_) availableAct_ = currentLevel_->actId;
    Log::Info("SetDefaultCurrentLevel: current level " + before + ", chosen level " +
              LevelIdText(currentLevel_));
}

// Counts from scratch, so the act can drop after a lock. Availability alone does not count:
// unlocked levels in acts 1 and 2 plus a merely available one in act 3 give 2.
void StoryProgression::RefreshActReached() {
    int act = 1;
    if (content_.levels)
        for (const LevelSO* level : content_.levels->allGameLevels)
            if (level && (level->isUnlocked || level->isComplete)) act = std::max(act, level->actId);
    availableAct_ = act;
}

LevelSO* StoryProgression::FindLevel(int id) const {
    if (!content_.levels) return nullptr;
    for (LevelSO* level : content_.levels->allGameLevels)
        if (level && level->id == id) return level;
    return nullptr;
}

void StoryProgression::UnlockLevel(LevelSO* level) {
    if (!level) return;
    Log::Info("unlocking level: " + std::to_string(level->id));
    // Unlocking a level of an earlier act must not pull the act reached back.
    availableAct_ = std::max(availableAct_, level->actId);
    level->isUnlocked = true;
    level->isAvailable = true;
    PersistanceHelper::UpdateLevelDataFromSO(levels_, *level);
}

void StoryProgression::BlockLevelsIfNeeded() {
    if (!currentLevel_) return;
    for (LevelSO* blocked : currentLevel_->levelToBlockForThisRun) {
        if (!blocked) continue;
        blocked->blockedForThisRun = true;
        // isUnlocked stays as it was; only availability is withdrawn.
        blocked->isAvailable = false;
        PersistanceHelper::UpdateLevelDataFromSO(levels_, *blocked);
    }
}

void StoryProgression::PersistCompletedLevel() {
    if (!currentLevel_) return;
    currentLevel_->isComplete = true;
    PersistanceHelper::UpdateLevelDataFromSO(levels_, *currentLevel_);
}

void StoryProgression::UnlockNextLevels() {
    if (!currentLevel_) return;
    // An empty list is what marks the end of the story.
    if (!currentLevel_->nextLevels.empty()) {
        for (LevelSO* next : currentLevel_->nextLevels) UnlockLevel(next);
        gameFinished_ = false;
    } else {
        Log::Info("Here should go game ending part");
        gameFinished_ = true;
    }
}

void StoryProgression::MarkTutorialLevelsAsLocked(bool initialLock) {
    const StoryIds& ids = content_.ids;
    // initialLock forces the marking even with no current level or while a tutorial level is
    // current.
    if ((currentLevel_ && !ids.IsTutorialLevel(currentLevel_->id)) || initialLock) {
        for (LevelDTO& entry : levels_.allGameLevels) {
            if (!ids.IsTutorialLevel(entry.id)) continue;
            entry.isUnlocked = true;
            // Tutorial levels end up passed but not playable: unlocked and complete, yet
            // unavailable.
            entry.isAvailable = false;
            entry.isComplete = true;
        }
    }
    // Reached even when no entry was changed, so the save and the reapplying happen on every call.
    PersistanceHelper::SaveLevelsToFile(levels_);
    UpdateSOWithUsersData();
}

void StoryProgression::MarkAllLevelsAsLocked() {
    if (!currentLevel_) return;
    const StoryIds& ids = content_.ids;
    const int act = currentLevel_->actId;
    const int firstOfAct = ids.FirstLevelOfAct(act);
    for (LevelDTO& entry : levels_.allGameLevels) {
        if (ids.IsTutorialLevel(entry.id) || entry.actId != act) continue;
        entry.isUnlocked = false;
        entry.isAvailable = false;
        entry.isComplete = false;
        // The act's first level stays open as the way back in. If it is 10 and the current level
        // is 12, 10 becomes available; with a current id of 8 the whole act stays closed.
        if (entry.id == firstOfAct && currentLevel_->id >= firstOfAct) entry.isAvailable = true;
    }
    PersistanceHelper::SaveLevelsToFile(levels_);
    UpdateSOWithUsersData();
}

void StoryProgression::MarkDialogAsShown(DialogSO* dialog) {
    if (!dialog) return;
    // The record is set first because the entry is filled from it.
    dialog->wasShowed = true;
    PersistanceHelper::UpdateDialogDataFromSO(dialogs_, *dialog);
}

void StoryProgression::AddStars(LevelSO& level, const LevelStars& earned) {
    // Merged with the stars the record already had, and the entry below takes the merged result.
    // No file is written here.
    level.stars = level.stars.With(earned);
    for (LevelDTO& entry : levels_.allGameLevels)
        if (entry.id == level.id) {
            entry.starWon = level.stars.won;
            entry.starNoAlert = level.stars.noAlert;
            entry.starGoal = level.stars.goal;
            break;
        }
}

// Copies stars from records to entries, the reverse of UpdateSOWithUsersData. The record wins
// wherever the two differ, and the file is written only if some entry changed.
void StoryProgression::KeepStarsOfRecords() {
    if (!content_.levels) return;
    bool changed = false;
    for (LevelDTO& entry : levels_.allGameLevels) {
        const LevelSO* level = FindLevel(entry.id);
        if (!level) continue;
        const LevelStars saved{entry.starWon, entry.starNoAlert, entry.starGoal};
        if (saved == level->stars) continue;
        entry.starWon = level->stars.won;
        entry.starNoAlert = level->stars.noAlert;
        entry.starGoal = level->stars.goal;
        changed = true;
    }
    if (changed) PersistanceHelper::SaveLevelsToFile(levels_);
}

void StoryProgression::UpdateSOWithUsersData() {
    // Each content list is optional, and a missing one does not stop the others.
    if (content_.levels) ContentRecordsHelper::UpdateLevelsListSOWithUsersData(*content_.levels, levels_);
    if (content_.dialogs) ContentRecordsHelper::UpdateDialogsListSOWithUserData(*content_.dialogs, dialogs_);
    if (content_.abilities)
        ContentRecordsHelper::UpdateAbilitiesListSOWithUserData(*content_.abilities, abilities_);
}

}  // namespace hb
