#pragma once
// PromoUITextTypeWriter: types its line after the console prompt, one character at a
// time. At creation it takes the line from the Text on its own object; each
// StartShowingMessage() begins again from the bare prompt: the prompt, a second's
// pause, then one character every 0.02 s. The line itself never changes.

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Ref.h"

namespace hb {

class Text;

class PromoUITextTypeWriter : public Component {
public:
    static constexpr std::string_view kPrompt = "root@meridian> ";
    static constexpr float kPromptSeconds = 1.0f;
    static constexpr float kSecondsPerCharacter = 0.02f;

    Ref<Text> dialogText;
    std::string dialogTextContent;

    /// Takes the text field of this object and its text, and logs the line.
    void Awake() override;
    /// Stops the typing in progress and types the line again from the prompt.
    void StartShowingMessage();
    /// Clears the field (or logs that there is none) and prepares a new typing.
    void ConfigureTextField();

private:
    Task PlayText();
    CoroutineId typing_ = 0;
};

}  // namespace hb
