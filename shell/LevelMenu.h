#pragma once
// LevelMenu: the shell's part of the level screen, added by the level scene's builder:
//
//   "LevelMenu"        canvas (sortingOrder 30), bottom left:
//     LeaveButton      OpenLeaveAcceptDialog
//     RestartButton    survival: RestartButton (a new maze, nothing recorded);
//                      story: OpenRestartDialog
//   "LeaveDialog"      the leave confirmation: the consequence in this mode (story: a lost
//                      level, the coin kept, the act's restart in normal difficulty;
//                      survival: nothing recorded), Disconnect (DisconnectFromLevelButton,
//                      Enter) and Cancel (Escape)
//   "RestartDialog"    story only: the restart's cost (a lost level, as leaving), Restart
//                      (RestartButton, Enter) and Cancel (Escape)
//   "LevelHelpPanel"   how to hack, in both languages (HelpPanelLocalizationController),
//                      shown on a story player's first level until closed
//                      (CloseLevelHelpPanelButton, Enter or Escape)
//   KeyShortcuts       Escape opens the leave dialog when nothing else is open

namespace hb {

class Object;
class World;

struct LevelMenuParts {
    Object* menu = nullptr;
    Object* leaveButton = nullptr;
    Object* restartButton = nullptr;
    Object* leaveDialog = nullptr;
    Object* restartDialog = nullptr;  ///< story only
    Object* helpPanel = nullptr;
};

class LevelMenu {
public:
    static LevelMenuParts Build(World& world);
};

}  // namespace hb
