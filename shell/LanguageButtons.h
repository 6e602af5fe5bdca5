#pragma once
// The language dialog's buttons. OpenChooseLanguageDialog shows the dialog; the two
// choices store the language (GameManager::SetPlayerLanguage), close the dialog and
// reload the active scene, so that every text of the screen is filled again.

#include <string_view>

#include "engine/Ref.h"
#include "shell/MenuButtons.h"

namespace hb {

class OpenChooseLanguageDialog : public DialogOpenerButton {
public:
    Ref<Object> dialog;

protected:
    Ref<Object> DialogObject() const override { return dialog; }
};

/// Store `language`, hide `dialog`, reload the active scene.
void ChoosePlayerLanguage(std::string_view language, Ref<Object> dialog);

class SelectEnglishButton : public ButtonBehaviour {
public:
    Ref<Object> dialog;
    void TaskOnClick() override { ChoosePlayerLanguage("EN", dialog); }
};

class SelectRussianButton : public ButtonBehaviour {
public:
    Ref<Object> dialog;
    void TaskOnClick() override { ChoosePlayerLanguage("RU", dialog); }
};

}  // namespace hb
