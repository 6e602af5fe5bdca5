#pragma once
// The "Settings" scene:
//
//   Loader, "Backdrop"
//   "Settings"                canvas 0: the title, then
//     MusicSlider             steps 1-10 (MusicController), "MusicVolume"
//     SoundSlider             steps 1-10 (SoundController), "SoundVolume"
//     LanguageButton          OpenChooseLanguageDialog; shows the language in force
//     RestartStoryButton      OpenRestartStoryModeDialog
//     DevblogButton           VisitDevblogButton (the address is a preference)
//     BackButton              BackToMainMenuButton (Escape)
//     RestartedNote           "story progress erased", shown after a restart
//   "LanguageDialog"          English (SelectEnglishButton), Русский (SelectRussianButton), close
//   "RestartStoryDialog"      yes (RestartStoryModeButton, Enter) / no (Escape)

namespace hb {

class World;
struct ManagerTemplates;

void BuildSettingsScene(World& world);
void RegisterSettingsScene(World& world, const ManagerTemplates& templates);

}  // namespace hb
