/*
 * Wires the survival map's buttons and sets survival mode as screens open. The click sound is tied
 * to the press and the action to the click. Managers are looked up at each use, and a missing one
 * skips its step while the scene still loads.
 */
#include "survival/SurvivalMapButtons.h"

#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "engine/Coroutine.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "survival/SurvivalGameManager.h"
#include "survival/SurvivalMapUi.h"

namespace hb {

using survival_map::ButtonOn;
using survival_map::OnClick;
using survival_map::PlayClick;
using survival_map::TextOn;

void ClickSoundOnPress::Start() {
    if (Button* b = ButtonOn(*this)) b->AddPointerDownListener(Ref<Component>(this), [] { PlayClick(); });
}

// ---- Entering survival ----

void OpenSurvivalMapButton::Start() {
    OnClick(*this, [this] { TaskOnClick(); });
    if (Button* b = ButtonOn(*this)) b->AddPointerDownListener(Ref<Component>(this), [] { PlayClick(); });
}

void OpenSurvivalMapButton::TaskOnClick() {
    // The mode comes before the scene load because the vault counter hides its object if it starts
    // outside survival mode.
    if (GameManager* game = GameManager::instance.Get()) game->SetGameModeToSurvival();
    if (SurvivalGameManager* survival = SurvivalGameManager::instance.Get())
        survival->RequestUserInfoFromServer();
    LoadScene(scenes::kSurvivalMap);
}

void SetGameModeToSurvival::Start() {
    if (GameManager* game = GameManager::instance.Get()) game->SetGameModeToSurvival();
}

// Repeats what the main menu button does, so a map reached from another screen has the mode and
// fresh player data too.
void SurvivalMapEntered::Start() {
    if (GameManager* game = GameManager::instance.Get()) game->SetGameModeToSurvival();
    if (SurvivalGameManager* survival = SurvivalGameManager::instance.Get())
        survival->RequestUserInfoFromServer();
}

void ToSurvivalUpgradesButton::Start() {
    OnClick(*this, [this] { TaskOnClick(); });
    if (Button* b = ButtonOn(*this)) b->AddPointerDownListener(Ref<Component>(this), [] { PlayClick(); });
}

void ToSurvivalUpgradesButton::TaskOnClick() {
    LoadScene(scenes::kSurvivalUpgrades);
}

}  // namespace hb
