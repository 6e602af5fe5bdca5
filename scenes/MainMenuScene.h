#pragma once
// The "MainMenu" scene, the game's first screen:
//
//   Loader                    the managers (the sound manager starts the music)
//   "Backdrop"                canvas -100: the hex lattice
//   "MainMenu"                canvas 0: the game's name and tagline, then
//     StoryButton             OpenGameModeSelectionDialog (difficulty asked once)
//     SurvivalButton          OpenSurvivalMapButton: survival mode, the player asked
//                             again from the server, the survival map
//     SettingsButton, SupportButton (OpenChooseSupportDialog), ExitButton
//     ConsoleButton           the console scene ("Promo"), small, bottom right
//   "DifficultyDialog"        easy / normal (ChoseDifficultyAndOpenStoryMapButton), back
//   "SupportDialog"           rate the game (the store page), close
//   KeyShortcuts              Enter picks normal difficulty or rates; Escape closes a dialog

namespace hb {

class World;
struct ManagerTemplates;

void BuildMainMenuScene(World& world);
void RegisterMainMenuScene(World& world, const ManagerTemplates& templates);

}  // namespace hb
