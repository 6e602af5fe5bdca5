/*
 * Holds the tap actions of the menu, level and support buttons. Most of them change the game state
 * first and then load a scene, so that the new scene starts from the updated state. Dialog openers
 * share one base that shows or hides the object given by DialogObject, and subclasses prepare the
 * content before calling it. The game state is fetched through Game, which logs when there is
 * none.
 */
#include "shell/MenuButtons.h"

#include <string>

#include "core/GameManager.h"
#include "core/PreferenceKeys.h"
#include "core/SceneNames.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "persistence/LevelSO.h"
#include "shell/AnalyticsManager.h"
#include "shell/OpenInBrowser.h"
#include "shell/ShellSettings.h"

namespace hb {

namespace {

GameManager* Game() {
    GameManager* game = GameManager::instance.Get();
    if (!game) Log::Error("menu button: there is no game state");
    return game;
}

}  // namespace

void DialogOpenerButton::TaskOnClick() {
    if (Object* dialog = DialogObject().Get()) dialog->SetActive(true);
}

void DialogOpenerButton::CloseDialog() {
    if (Object* dialog = DialogObject().Get()) dialog->SetActive(false);
}

void BackToMainMenuButton::TaskOnClick() {
    LoadScene(scenes::kMainMenu);
}

void SettingsButton::TaskOnClick() {
    LoadScene(scenes::kSettings);
}

void OpenGameModeSelectionDialog::TaskOnClick() {
    // Zero, also the default when nothing is stored, means that no mode has been chosen yet, so
    // the dialog asks for one. Any other value skips the dialog.
    if (Preferences::GetInt(prefs::kGameMode, 0) == 0) {
        DialogOpenerButton::TaskOnClick();
        return;
    }
    if (GameManager* game = Game()) game->SetGameModeFromStoredSettings();
    LoadScene(scenes::kStoryModeMap);
}

void ChoseDifficultyAndOpenStoryMapButton::TaskOnClick() {
    const GameMode mode = isEasy ? GameMode::StoryEasy : GameMode::Story;
    if (AnalyticsManager* analytics = AnalyticsManager::instance.Get())
        analytics->GameModeChoosen(static_cast<int>(mode));
    if (GameManager* game = Game()) {
        if (isEasy)
            game->SetGameModeToEasy();
        else
            game->SetGameModeToDefault();
    }
    LoadScene(scenes::kStoryModeMap);
}

void LevelExitDialogOpener::TaskOnClick() {
    // The cost is worked out anew on every opening and written before the dialog appears, so it
    // matches the current coin and level.
    if (Text* text = costText.Get()) text->text = DescribeLevelExitCost(exit_);
    DialogOpenerButton::TaskOnClick();
}

void DisconnectFromLevelButton::TaskOnClick() {
    GameManager* game = Game();
    if (game && game->IsInSurvivalMode()) {
        LoadScene(scenes::kSurvivalMap);  // a raid left early is neither won nor lost
        return;
    }
    // A level that already has its result must not be completed a second time, so this path just
    // changes the scene.
    if (!game || game->HasLevelResult()) {
        LoadScene(game && game->IsDailyRun() ? scenes::kDaily
                                             : scenes::kStoryModeMap);  // nothing left to record
        return;
    }
    // A defeat like any other: the result screen says so, then returns to the map.
    if (Object* dialog = leaveDialog.Get()) dialog->SetActive(false);
    game->CompleteLevel(false, LevelEndCause::PlayerLeft);
}

void RestartButton::TaskOnClick() {
    if (GameManager* game = Game()) {
        game->RestartLevel();
        // The level is read after RestartLevel, so the event names the level that is about to be
        // played. Survival restarts send no such event.
        if (!game->IsInSurvivalMode() && game->getCurrentLevel())
            if (AnalyticsManager* analytics = AnalyticsManager::instance.Get())
                analytics->LevelStarted(std::to_string(game->getCurrentLevel()->id));
    }
    LoadScene(scenes::kLevel);
}

void CloseLevelHelpPanelButton::TaskOnClick() {
    if (Object* panel = levelHelpPanel.Get()) panel->SetActive(false);
    // Records that the help was seen, which keeps LevelMenu::Build from showing it on later
    // levels.
    if (GameManager* game = Game()) game->SetHelpPanelWasAppeared(true);
}

void RestartStoryModeButton::TaskOnClick() {
    if (GameManager* game = Game()) game->RestartStoryMode();
}

namespace {

// With a status component the address is opened through it; without one the platform is called
// directly.
void OpenAddress(const std::string& url, OpenInBrowser* status) {
    if (status)
        status->Open(url);
    else
        Platform::OpenUrl(url);
}

}  // namespace

void OpenChooseSupportDialog::TaskOnClick() {
    // Clears what the status held from an earlier attempt before the dialog is shown again.
    if (OpenInBrowser* said = status.Get()) said->Clear();
    DialogOpenerButton::TaskOnClick();
}

void OpenChooseSupportDialog::RateUs() {
    OpenAddress(ShellSettings::StoreUrl(), status.Get());
}

void VisitDevblogButton::OpenURL() {
    OpenAddress(ShellSettings::DevblogUrl(), status.Get());
}

void ExitGameButton::TaskOnClick() {
    Platform::RequestQuit();
}

}  // namespace hb
