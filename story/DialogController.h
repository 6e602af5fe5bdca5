#pragma once
// DialogController: the dialog panel of a scene. Every dialog opens through
// ConfigureDialogPanel, at its first message; each tap on the panel first completes the
// message being typed, then moves to the next one. After the last message the dialog is
// finished: marked shown, its levels unlocked in list order, its reward paid, the panel
// closed, and "Blackout" raised when the story is over.
//
// The controller sits on one object with its UITextTypeWriter and its
// MessageAuthorAvatarController; that object stays active (the writer runs on it) and
// `dialogPanel` below it is shown and hidden. Lower folders reach the panel through
// DialogPresenter::Current(): the controller registers itself in its creation step.
// Return, space and Escape act as the tap on the open panel, so a dialog never traps a
// player without a pointer.

#include "core/DialogPresenter.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class Image;
class Object;
class Text;
class UITextTypeWriter;

class DialogController : public Component, public DialogPresenter {
public:
    /// The scene object that carries the panel (the name node help looks for).
    static constexpr const char* kObjectName = "DialogPanelController";

    Ref<Object> dialogPanel;        ///< the panel (with its tap surface), shown while a dialog is open
    Ref<Object> dialogObject;       ///< optional: the animated frame ("OpenDialog")
    Ref<Text> content;              ///< the message field the typewriter writes into
    Ref<Image> messageAuthorImage;  ///< the author's portrait
    int messageIndex = 0;
    DialogSO* currentDialogSO = nullptr;
    /// False for a panel that only shows (the console's): a dialog read to its end there
    /// is not marked shown, unlocks nothing, pays nothing and ends no story.
    bool recordsProgress = true;

    static constexpr const char* kOpenTrigger = "OpenDialog";

    void Awake() override;
    void OnDestroy() override;
    /// Return / space / Escape going down while a dialog is open: the tap on the panel.
    void Update() override;

    /// Opens `dialogToShow` at its first message; a dialog open before is dropped
    /// unfinished. A missing dialog, or one without messages, is refused with an error line.
    void ConfigureDialogPanel(DialogSO* dialogToShow) override;
    bool IsDialogOpen() const override;

    /// The tap on the open panel.
    void ShowNextMessage();

    void TurnOnDialogPanel();
    void TurnOffDialogPanel();
    void UpdateFieldsAndstartWriting(bool isInitialMessage);
    void SetUpTextContent();
    void SetUpAuthorAvatar();

private:
    void FinishDialog();
    UITextTypeWriter* Writer() const;
};

}  // namespace hb
