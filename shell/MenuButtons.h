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
//   OpenStoryMapButton                  with a full reset the level counts as lost;
//                                       load "StoryModeMap"
//   OpenLeaveAcceptDialog               show the leave-level dialog
//   DisconnectFromLevelButton           survival: load "SurvivalMap", nothing recorded;
//                                       story: the level is lost, load "StoryModeMap"
//   RestartButton                       load "Level" again at once, nothing recomputed
//   CloseLevelHelpPanelButton           hide the help panel, remember it was seen
//   OpenRestartStoryModeDialog          show the restart-story dialog
//   RestartStoryModeButton              restart the story; the screen stays
//   OpenChooseSupportDialog             show the support dialog; RateUs() opens the store
//                                       (the menu shows it only when there is a store page)
//   VisitDevblogButton                  open the devblog in the browser (shown when there is one)
//   ExitGameButton                      quit

#include "engine/Ref.h"
#include "shell/ButtonBehaviour.h"

namespace hb {

class Object;
class OpenInBrowser;

/// A button that shows a dialog object; CloseDialog() hides it again.
class DialogOpenerButton : public ButtonBehaviour {
public:
    void TaskOnClick() override;
    void CloseDialog();

protected:
    virtual Object* DialogObject() const = 0;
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
    Object* DialogObject() const override { return selectDialog.Get(); }
};

class ChoseDifficultyAndOpenStoryMapButton : public ButtonBehaviour {
public:
    bool isEasy = false;
    void TaskOnClick() override;
};

class OpenStoryMapButton : public ButtonBehaviour {
public:
    bool withFullReset = false;
    void TaskOnClick() override;
};

class OpenLeaveAcceptDialog : public DialogOpenerButton {
public:
    Ref<Object> dialog;

protected:
    Object* DialogObject() const override { return dialog.Get(); }
};

class DisconnectFromLevelButton : public ButtonBehaviour {
public:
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
    Object* DialogObject() const override { return dialog.Get(); }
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
    Object* DialogObject() const override { return dialog.Get(); }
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
