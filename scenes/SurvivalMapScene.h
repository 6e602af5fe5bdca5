#pragma once
// The "SurvivalMap" scene, in the level HUD's terminal look (1920 x 1080 canvas):
//
//   Loader                  the managers
//   "SurvivalBackdrop"      canvas -100: the hex lattice
//   "SurvivalMap"           canvas 10:
//     SurvivalBackButton    to the main menu
//     VaultPanel, EvidencePanel, FamePanel   the hideout's counters
//     MapEntries            seven entries around the centre: the own hideout (with its
//                           lock overlay "HideoutLock" and "HideoutEvidence" 1/3),
//                           three other hackers' hideouts and the corporate networks of
//                           the content ("MapEntry0" ... "MapEntry6")
//     InfoPanel             "SurvivalLevelTitle", "SurvivalLevelDescription",
//                           "ConnectButton", "FindHackerButton", "TopTenButton",
//                           "SurvivalUpgradesButton"
//     HackerPanel           the hacker search result: nickname, vault, fame, hideout level,
//                           "FindAnotherHackerButton", "AttackHackerButton", "CloseHackerButton"
//     TopTenPanel           "TopTenText", "CloseTopTenButton"
//     NicknamePanel         "NicknameField", "NicknameError", "RegisterButton"
//     ServerLoader          the loading / error panel: "ServerLoaderText",
//                           "ServerRetryButton", "ServerMenuButton"
//     LoadingScreen         the level's loading bar "LoadingSlider"

namespace hb {

class World;
struct ManagerTemplates;

void BuildSurvivalMapScene(World& world);
void RegisterSurvivalMapScene(World& world, const ManagerTemplates& templates);

}  // namespace hb
