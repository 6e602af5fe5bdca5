/*
 * Types a stored line into a text field from a coroutine, one whole UTF-8 character per step.
 */
#include "shell/PromoUITextTypeWriter.h"

#include "engine/Object.h"
#include "engine/base/Log.h"
#include "engine/ui/Text.h"

namespace hb {

namespace {

/// Bytes of the UTF-8 character that starts at `lead`.
std::size_t CharacterLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void PromoUITextTypeWriter::Awake() {
    dialogText = GetObject().GetComponent<Text>();
    if (Text* text = dialogText.Get()) dialogTextContent = text->text;
    Log::Info("dialogTextContent: " + dialogTextContent);
}

void PromoUITextTypeWriter::StartShowingMessage() {
    // The old typing must end before a new one starts, or two coroutines would append to the same
    // field.
    if (typing_ != 0) StopCoroutine(typing_);
    typing_ = 0;
    ConfigureTextField();
}

void PromoUITextTypeWriter::ConfigureTextField() {
    if (Text* text = dialogText.Get())
        text->text.clear();
    else
        Log::Info("dialogText suppose to be but wasn't found in " + GetObject().GetName());
    typing_ = StartCoroutine(PlayText());
}

Task PromoUITextTypeWriter::PlayText() {
    if (Text* text = dialogText.Get()) text->text = std::string(kPrompt);
    co_await WaitSeconds{kPromptSeconds};
    for (std::size_t i = 0; i < dialogTextContent.size();) {
        // The lead byte 0xC3 of "é" gives 2, so both its bytes appear together; the minimum keeps
        // i from passing the end when the line is cut inside a character.
        const std::size_t n = std::min(CharacterLength(static_cast<unsigned char>(dialogTextContent[i])),
                                       dialogTextContent.size() - i);
        if (Text* text = dialogText.Get()) text->text += dialogTextContent.substr(i, n);
        i += n;
        co_await WaitSeconds{kSecondsPerCharacter};
    }
    // Zero means idle, so the next start has no finished coroutine to stop.
    typing_ = 0;
}

}  // namespace hb
