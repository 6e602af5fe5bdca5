#pragma once
// The buttons of the menus and of the level, each a ButtonBehaviour (click sound on
// pointer down, its action on tap). The dialog openers show their dialog object and
// have CloseDialog(), to which the scene wires the dialog's close buttons.
//
//   BackToMainMenuButton                load "MainMenu"
//   SettingsButton                      load "Settings"
//   OpenGameModeSelectionDialog         no difficulty stored ("gameMode" 0): show the
//                                       difficulty dialog; else apply the stored mode
//                                       and load "StoryModeMap"
//   ChoseDifficultyAndOpenStoryMapButton report the mode to analytics, set easy or
//                                       normal, load "StoryModeMap"
//   OpenLeaveAcceptDialog               show the leave-level dialog, its cost filled in
//   DisconnectFromLevelButton           survival: load "SurvivalMap", nothing recorded;
//                                       story: the level is lost (the result screen
//                                       shows the defeat, then returns to the map)
//   OpenRestartDialog                   show the restart dialog, its cost filled in
//   RestartButton                       GameManager::RestartLevel (story: a defeat, then
//                                       a fresh start), then load "Level" again
//   CloseLevelHelpPanelButton           hide the help panel, remember it was seen
//   OpenRestartStoryModeDialog          show the restart-story dialog
//   RestartStoryModeButton              restart the story; the screen stays
//   OpenChooseSupportDialog             show the support dialog; RateUs() opens the store
//                                       (the menu shows it only when there is a store page)
//   VisitDevblogButton                  open the devblog in the browser (shown when there is one)
//   ExitGameButton                      quit

#include "engine/Ref.h"
#include "shell/ButtonBehaviour.h"
#include "shell/LevelExitCost.h"

namespace hb {

class Object;
class OpenInBrowser;
class Text;

/// A button that shows a dialog object; CloseDialog() hides it again.
class DialogOpenerButton : public ButtonBehaviour {
public:
    void TaskOnClick() override;
    void CloseDialog();

protected:
    /// The dialog this button opens; an empty Ref when it has none (then nothing opens).
    virtual Ref<Object> DialogObject() const = 0;
};

class BackToMainMenuButton : public ButtonBehaviour {
public:
    void TaskOnClick() override;
};

class SettingsButton : public ButtonBehaviour {
public:
    void TaskOnClick() override;
};

class OpenGameModeSelectionDialog : public DialogOpenerButton {
public:
    Ref<Object> selectDialog;
    void TaskOnClick() override;

protected:
    Ref<Object> DialogObject() const override { return selectDialog; }
};

class ChoseDifficultyAndOpenStoryMapButton : public ButtonBehaviour {
public:
    bool isEasy = false;
    void TaskOnClick() override;
};

/// Opens a dialog about leaving or restarting the level, with what it costs said in
/// `costText` as the dialog opens (DescribeLevelExitCost).
class LevelExitDialogOpener : public DialogOpenerButton {
public:
    Ref<Object> dialog;
    Ref<Text> costText;
    void TaskOnClick() override;

protected:
    explicit LevelExitDialogOpener(LevelExit exit) : exit_(exit) {}
    Ref<Object> DialogObject() const override { return dialog; }

private:
    LevelExit exit_;
};

class OpenLeaveAcceptDialog : public LevelExitDialogOpener {
public:
    OpenLeaveAcceptDialog() : LevelExitDialogOpener(LevelExit::Leave) {}
};

class OpenRestartDialog : public LevelExitDialogOpener {
public:
    OpenRestartDialog() : LevelExitDialogOpener(LevelExit::Restart) {}
};

class DisconnectFromLevelButton : public ButtonBehaviour {
public:
    /// Hidden when the story level ends here, so the result screen is seen.
    Ref<Object> leaveDialog;
    void TaskOnClick() override;
};

class RestartButton : public ButtonBehaviour {
public:
    void TaskOnClick() override;
};

class CloseLevelHelpPanelButton : public ButtonBehaviour {
public:
    Ref<Object> levelHelpPanel;
    void TaskOnClick() override;
};

class OpenRestartStoryModeDialog : public DialogOpenerButton {
public:
    Ref<Object> dialog;

protected:
    Ref<Object> DialogObject() const override { return dialog; }
};

class RestartStoryModeButton : public ButtonBehaviour {
public:
    void TaskOnClick() override;
};

class OpenChooseSupportDialog : public DialogOpenerButton {
public:
    Ref<Object> dialog;
    Ref<OpenInBrowser> status;  ///< optional: says in the dialog how opening the store went
    /// Shows the dialog, without the news of its last visit.
    void TaskOnClick() override;
    /// Opens the game's page in the store (ShellSettings::StoreUrl).
    void RateUs();

protected:
    Ref<Object> DialogObject() const override { return dialog; }
};

class VisitDevblogButton : public ButtonBehaviour {
public:
    Ref<OpenInBrowser> status;  ///< optional: says how opening the devblog went
    void TaskOnClick() override { OpenURL(); }
    void OpenURL();
};

class ExitGameButton : public ButtonBehaviour {
public:
    void TaskOnClick() override;
};

}  // namespace hb
