#pragma once
// The "StoryModeMap" scene: the story map from which the player picks the next level.
//
//   "StoryMap"              canvas (sortingOrder 0)
//     MapBackdrop           the hex backdrop
//     ActWrapper            ActWrapperController: the strip of the three act pages
//       ActPage1..3         each 1920 units wide: the act's title, connectors, level nodes
//         Connector_<a>_<b> map connectors (ConnectorController), orthogonal traces
//         Level_<id>        Button, LevelAccessController, LevelInformationController;
//                           first child "Highlight" (its fill marks the selection)
//     PrevPage, NextPage    the page arrows
//     BackButton            to the main menu;  UpgradesButton  to the upgrades
//     CurrencyPanel         the player's currency
//     InfoPanel             the selected level's title and description
//     ConnectButton         StartLevelButton, SelectedLevelController
//   "MapMessages"           canvas (sortingOrder 55): one MapMessageController per mission
//                           e-mail of the content; EmailPanel/AcceptButton (UnlockLevelButton)
//   "DialogPanelController" the dialog panel (StoryPanels), with AfterLevelOnMapController
//                           and FirstAppearOnMapController (the content's welcome dialog)
//   "Loading"               canvas (sortingOrder 90): LoadingScreen with its slider
//
// Level nodes are laid out from the content: one page per act, a column per step along
// the act's unlock graph (next levels and mission e-mails), connectors from each level
// to the levels it opens; a level opened from the previous act gets a trace from the
// page's left edge.

#include <map>

#include "engine/Math.h"

namespace hb {

class World;
struct ManagerTemplates;

/// Adds the map's objects to `world`'s current scene (the managers must exist).
void BuildStoryModeMapScene(World& world);

/// Registers "StoryModeMap": the Loader with `templates`, then the map.
void RegisterStoryModeMapScene(World& world, const ManagerTemplates& templates);

/// Where each level of the installed content sits on its act page (page-centred units).
std::map<int, Vec2> StoryMapLayout();

}  // namespace hb
