/*
 * Moves the player between the upgrade screen and the scene it was opened from. The opening button
 * stores the active scene's name before loading the upgrade screen, and the back button loads that
 * stored name. The name is a function-local static, so it outlives the scene change that destroys
 * the button.
 */
#include "abilities/UpgradesButton.h"

#include <utility>

#include "core/SceneNames.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "shell/SoundManager.h"

namespace hb {

namespace {

std::string& ReturnSceneName() {
    static std::string name(scenes::kStoryModeMap);
    return name;
}

void PlayClick() {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayClick();
}

template <class C>
void AttachToButton(C& self) {
    // Without a Button on the object nothing is attached and a tap has no effect; the back
    // button's Escape key still works, since Update polls it separately.
    Button* button = self.GetObject().template GetComponent<Button>();
    if (button == nullptr) return;
    button->AddListener(Ref<Component>(&self), [ref = Ref<C>(&self)] {
        if (ref) ref->TaskOnClick();
    });
    button->AddPointerDownListener(Ref<Component>(&self), [] { PlayClick(); });
}

}  // namespace

void UpgradesButton::Start() {
    AttachToButton(*this);
}

void UpgradesButton::TaskOnClick() {
    const std::string& from = ActiveSceneName();
    // Re-entering from the screen itself must not make it its own way back.
    if (!from.empty() && from != scenes::kUpgrades) SetReturnScene(from);
    LoadScene(scenes::kUpgrades);
}

const std::string& UpgradesButton::ReturnScene() {
    return ReturnSceneName();
}

void UpgradesButton::SetReturnScene(std::string scene) {
    ReturnSceneName() = std::move(scene);
}

void UpgradesBackButton::Start() {
    AttachToButton(*this);
}

void UpgradesBackButton::Update() {
    if (GetWorld().GetInput().GetKeyDown(Key::Escape)) {
        // A key press sends no pointer-down, so the click is played here.
        PlayClick();
        TaskOnClick();
    }
}

void UpgradesBackButton::TaskOnClick() {
    Log::Info("Upgrades: back to " + UpgradesButton::ReturnScene());
    LoadScene(UpgradesButton::ReturnScene());
}

}  // namespace hb
