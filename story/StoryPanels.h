#pragma once
// The story's panels, built into a scene by its builder:
//
//   "DialogPanelController"  canvas (sortingOrder 60): DialogController, UITextTypeWriter,
//                            MessageAuthorAvatarController
//     DialogPanel            the whole screen; dims the scene and takes the taps that
//                            move the dialog on (shown while a dialog is open)
//       DialogFrame          the frame at the bottom ("OpenDialog" opens it)
//         AvatarFrame/Avatar the author's portrait
//         MessageText        the message, kMessageBox units, font kMessageFontSize
//   "ResultDialog"           canvas (sortingOrder 70): WinScreenController
//     ResultBlock            the whole screen, blocks the level once it has a result
//     ResultFrame            the message and the return-to-map bar
//   "LevelTitle"             the current level's title (LevelTitleController)
//
// Texts follow the player's language when they are shown.

#include "engine/Math.h"

namespace hb {

class DialogController;
class FirstNodeAppearanceController;
class LevelTitleController;
class WinScreenController;
class World;

/// The message field of the dialog panel: messages up to ~220 characters fit it in
/// both languages (5 lines of 61 characters).
inline constexpr Vec2 kMessageBox{1180.0f, 230.0f};
inline constexpr float kMessageFontSize = 32.0f;

struct LevelStoryParts {
    DialogController* dialogs = nullptr;
    FirstNodeAppearanceController* firstNodes = nullptr;
    WinScreenController* result = nullptr;
    LevelTitleController* title = nullptr;
};

class StoryPanels {
public:
    /// The dialog panel of a scene; closed.
    static DialogController& BuildDialogPanel(World& world);
    /// The result dialog of a level; hidden until the level ends.
    static WinScreenController& BuildResultDialog(World& world);
    /// Everything the story adds to a level: the dialog panel with the first-encounter
    /// dialogs of the content, the result dialog and the level's title.
    static LevelStoryParts BuildLevelParts(World& world);
};

}  // namespace hb
