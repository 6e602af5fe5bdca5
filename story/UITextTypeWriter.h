#pragma once
// UITextTypeWriter: writes a dialog message into its text field one character at a
// time. The first message of a dialog waits 1.5 s first (the panel's opening animation
// plays meanwhile); then every 16-bit text unit of the message takes 0.02 s. A tap on
// the panel completes the text at once (StopWritingAndShowWholeMessage).
//
// The text field holds UTF-8, so a character outside the basic plane (two units)
// appears whole when its second unit is reached; it still costs two waits.

#include <string>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Ref.h"

namespace hb {

class Text;

class UITextTypeWriter : public Component {
public:
    static constexpr float kInitialWaitSeconds = 1.5f;
    static constexpr float kSecondsPerUnit = 0.02f;

    Ref<Text> dialogText;  ///< the panel's message field
    std::string dialogTextContent;
    bool isInitial = false;

    /// Takes the text now in the field as the message, clears the field and starts
    /// writing it; a writer still running is stopped first.
    void StartShowingMessage(bool isInitialMessage);
    /// True from the start until the writer has finished (the opening wait and the
    /// final frame included).
    bool IsTextWriting() const { return writing_; }
    /// The whole message in the field, the writer stopped and finished.
    void StopWritingAndShowWholeMessage();

    /// Units of 16-bit text in a UTF-8 string (what the writer counts).
    static std::size_t Utf16Units(const std::string& utf8);

private:
    void ConfigureTextField(bool isInitialMessage);
    Task Write();

    CoroutineId writer_ = 0;
    bool writing_ = false;
};

}  // namespace hb
