/*
 * Finds the Button or Text that sits on a component's own object, and adds click actions or plays
 * the click sound, doing nothing when the button or sound manager is absent.
 */
#include "survival/SurvivalMapUi.h"

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/SoundManager.h"

namespace hb::survival_map {

Button* ButtonOn(Component& c) {
    return c.GetObject().GetComponent<Button>();
}

void OnClick(Component& c, std::function<void()> action) {
    if (Button* b = ButtonOn(c)) b->AddListener(Ref<Component>(&c), std::move(action));
}

void PlayClick() {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayClick();
}

Text* TextOn(Component& c) {
    return c.GetObject().GetComponent<Text>();
}

}  // namespace hb::survival_map
