#pragma once
// The nickname panel of a player's first visit to the survival map: the field typed into
// and the panel that sends the name.

#include <cstddef>
#include <string>

#include "engine/Component.h"
#include "engine/ui/UiEvent.h"

namespace hb {

class Button;
class Text;

/// A one-line text field the player types into (letters of any script, digits, _ and -;
/// Backspace deletes). Focused while its panel is shown.
class NicknameField : public Component {
public:
    Text* display = nullptr;
    std::string value;
    size_t maxCharacters = 24;
    /// After a key changed `value`.
    UiEvent<> onValueChanged;

    /// While the field is on screen the platform knows that it takes typing (a phone's
    /// browser then brings up its on-screen keyboard at the next tap).
    void Update() override;
    void OnDestroy() override { EndEntry(); }
    /// The field leaves the screen (its panel closes; a hidden object runs no Update).
    void EndEntry();

private:
    bool entryWanted_ = false;
};

/// The nickname panel of a player's first visit. Hidden when a player is registered.
/// A name that breaks a rule the game can check (net/NicknameRules.h) is refused on the
/// spot, with the mistake sound and the rule as the error text, and not sent; the server's
/// refusal of a sent one shows its rules (or "taken"). While an error shows, it follows the
/// name being typed: the rule the name breaks now, or nothing. Return submits the name as
/// the confirm button does.
class FirstTimeEnterMultyplayerController : public Component {
public:
    NicknameField* nickname = nullptr;
    Text* errorText = nullptr;
    Button* confirmButton = nullptr;

    void Start() override;
    void Update() override;
    void SendNicknameData();
    void ClosePanel();
    void OnRefused();

    /// The rule `name` breaks, as the error text in the player's language; empty when it
    /// passes what the game can check.
    static std::string RuleBroken(const std::string& name);

private:
    void OnNameEdited();
    bool waiting_ = false;
};

}  // namespace hb
