/*
 * Connects a button component to the Button on its own object, with the action on the tap and the
 * sound already on pointer down.
 */
#include "shell/ButtonBehaviour.h"

#include "engine/Object.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "shell/SoundManager.h"

namespace hb {

void ButtonBehaviour::Start() {
    Button* button = GetObject().GetComponent<Button>();
    if (!button) {
        Log::Error("button component without a Button on \"" + GetObject().GetName() + "\"");
        return;
    }
    button->AddListener(Ref<Component>(this), [this] { TaskOnClick(); });
    button->AddPointerDownListener(Ref<Component>(this), [] { PlayClick(); });
}

void ButtonBehaviour::PlayClick() {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayClick();
}

void ButtonBehaviour::AddClickSound(Button& button) {
    // There is no button component here, so the Button itself is given as the listener's
    // component.
    button.AddPointerDownListener(Ref<Component>(&button), [] { PlayClick(); });
}

}  // namespace hb
