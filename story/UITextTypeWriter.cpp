#include "story/UITextTypeWriter.h"

#include "engine/Object.h"
#include "engine/ui/Text.h"

namespace hb {

namespace {

// Bytes of the UTF-8 sequence that starts with `lead`; a stray byte counts as one.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

}  // namespace

std::size_t UITextTypeWriter::Utf16Units(const std::string& utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = SequenceLength(static_cast<unsigned char>(utf8[i]));
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

void UITextTypeWriter::StartShowingMessage(bool isInitialMessage) {
    if (writer_ != 0) StopCoroutine(writer_);
    writer_ = 0;
    ConfigureTextField(isInitialMessage);
    writing_ = true;
    if (!GetObject().IsActiveInHierarchy()) {
        // A panel that is not shown cannot run its writer: show the message whole.
        StopWritingAndShowWholeMessage();
        return;
    }
    writer_ = StartCoroutine(Write());
}

void UITextTypeWriter::ConfigureTextField(bool isInitialMessage) {
    isInitial = isInitialMessage;
    Text* field = dialogText.Get();
    dialogTextContent = field ? field->text : std::string();
    if (field) field->text.clear();
}

Task UITextTypeWriter::Write() {
    if (isInitial) {
        if (Text* field = dialogText.Get()) field->text.clear();
        co_await WaitSeconds{kInitialWaitSeconds};
    }
    const std::string message = dialogTextContent;
    for (std::size_t i = 0; i < message.size();) {
        const std::size_t n = SequenceLength(static_cast<unsigned char>(message[i]));
        // A four-byte character is two units: its first unit shows nothing yet.
        if (n == 4) co_await WaitSeconds{kSecondsPerUnit};
        if (Text* field = dialogText.Get()) field->text.append(message, i, n);
        i += n;
        co_await WaitSeconds{kSecondsPerUnit};
    }
    co_await NextFrame{};
    writing_ = false;
    writer_ = 0;
}

void UITextTypeWriter::StopWritingAndShowWholeMessage() {
    if (Text* field = dialogText.Get()) field->text = dialogTextContent;
    if (writer_ != 0) StopCoroutine(writer_);
    writer_ = 0;
    writing_ = false;
}

}  // namespace hb
