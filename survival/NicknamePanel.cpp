/*
 * Turns typed keys into a nickname and sends it to the server, or shows why it cannot be used. The
 * field edits its UTF-8 value and fires onValueChanged; the panel listens, checks the name on
 * sending and hands it to a RequestsController. While waiting_ is true a request is out: success
 * closes the panel, and an error event brings the server's reason into the error text.
 */
#include "survival/NicknamePanel.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/NicknameRules.h"
#include "shell/InterfaceTexts.h"
#include "shell/SoundManager.h"
#include "shell/TextKeys.h"
#include "survival/GameServerSettings.h"
#include "survival/RequestsController.h"
#include "survival/SurvivalGameManager.h"
#include "survival/SurvivalMapUi.h"

namespace hb {

using survival_map::ButtonOn;
using survival_map::OnClick;
using survival_map::PlayClick;
using survival_map::TextOn;

// ---- Nickname ----

namespace {

// Bytes of the last code point of a UTF-8 text.
size_t LastCodePointLength(const std::string& s) {
    // Steps back over continuation bytes (10xxxxxx) to the byte that leads them. For "é", bytes C3
    // A9, A9 raises n to 2 and C3 stops the loop, so 2 bytes go. An empty text gives 0 through the
    // min.
    size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[s.size() - n]) & 0xC0) == 0x80) ++n;
    return std::min(n, s.size());
}

/// All the rules of a name at once: the server's refusal says no more than that.
std::string NicknameRulesText() {
    return InterfaceTexts::Say(texts::kSurvivalNicknameRules);
}

// Counts the bytes that are not continuation bytes: "añ" has 3 bytes and gives 2.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

void NicknameField::Update() {
    const bool shown = GetObject().IsActiveInHierarchy();
    // The platform is told only when the visibility changes, not each frame.
    if (shown != entryWanted_) {
        entryWanted_ = shown;
        Platform::WantTextEntry(shown);
    }
    if (!shown) return;
    Input& input = GetObject().GetWorld().GetInput();
    bool changed = false;
    if (input.GetKeyDown(Key::Backspace) && !value.empty()) {
        value.erase(value.size() - LastCodePointLength(value));
        changed = true;
    }
    for (unsigned char c : input.TypedText()) {
        // Control characters and spaces are never part of a nickname; the server judges the rest.
        if (c < 0x20 || c == 0x7F || c == ' ') continue;
        // The limit is tested at the first byte of a character only, so the remaining bytes of one
        // already let in still follow. With 24 characters held, the next lead byte ends the loop,
        // which drops the rest of the typed text and leaves no stray continuation bytes.
        if ((c & 0xC0) != 0x80 && CodePoints(value) >= maxCharacters) break;
        value.push_back(static_cast<char>(c));
        changed = true;
    }
    // The second test also catches a value that was filled or emptied without a key press.
    if (display && (changed || display->text.empty() != value.empty())) display->text = value;
    if (changed) onValueChanged.Invoke();
}

// May be called repeatedly: the platform hears of it only if typing was still asked for.
void NicknameField::EndEntry() {
    if (entryWanted_) Platform::WantTextEntry(false);
    entryWanted_ = false;
}

void FirstTimeEnterMultyplayerController::Start() {
    // A registered player's panel closes before any listener is added.
    if (SurvivalGameManager* game = SurvivalGameManager::instance.Get();
        game && game->GetPlayerInfoId() > 0) {
        ClosePanel();
        return;
    }
    if (confirmButton) confirmButton->AddListener(Ref<Component>(this), [this] { SendNicknameData(); });
    if (nickname) nickname->onValueChanged.AddListener(Ref<Component>(this), [this] { OnNameEdited(); });
    EventManager::StartListening(events::kServerRequestError, this,
                                 &FirstTimeEnterMultyplayerController::OnRefused);
}

void FirstTimeEnterMultyplayerController::Update() {
    // Return does nothing while a name is on its way.
    if (waiting_ || confirmButton == nullptr || !GetObject().IsActiveInHierarchy()) return;
    if (GetObject().GetWorld().GetInput().GetKeyDown(Key::Return)) confirmButton->Click();
}

void FirstTimeEnterMultyplayerController::SendNicknameData() {
    if (nickname == nullptr) return;
    if (const std::string rule = RuleBroken(nickname->value); !rule.empty()) {
        if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayMistake();
        if (errorText) errorText->text = rule;
        return;
    }
    PlayClick();
    // The controller is added to the panel's object at the first sending and reused for later
    // tries.
    RequestsController* requests = GetObject().GetComponent<RequestsController>();
    if (!requests) requests = &GetObject().AddComponent<RequestsController>();
    if (errorText) errorText->text.clear();
    // Set before the request goes out, because OnRefused ignores errors that arrive while it is
    // false.
    waiting_ = true;
    requests->SendHackerNicknameData(nickname->value, [this] {
        waiting_ = false;
        ClosePanel();
    });
}

// The event tells of failed server requests in general, so it counts only while a name is out.
// Clearing waiting_ first lets Return submit again even when there is no error text to fill. Other
// status words, or none, leave the text empty, as SendNicknameData cleared it.
void FirstTimeEnterMultyplayerController::OnRefused() {
    if (!waiting_) return;
    waiting_ = false;
    if (errorText == nullptr) return;
    const ServerFailure& f = GameServerSettings::LastFailure();
    if (f.statusWord == "nickname_taken")
        errorText->text = InterfaceTexts::Say(texts::kSurvivalNicknameTaken);
    else if (f.statusWord == "invalid_nickname")
        errorText->text = NicknameRulesText();
}

void FirstTimeEnterMultyplayerController::OnNameEdited() {
    // An error said about the name before this key no longer holds; what the game can tell
    // of the new one takes its place.
    if (errorText && !errorText->text.empty()) errorText->text = RuleBroken(nickname->value);
}

// A character fault without a character to name leaves the switch and gets the general rules text
// instead.
std::string FirstTimeEnterMultyplayerController::RuleBroken(const std::string& name) {
    const NicknameRules::Verdict verdict = NicknameRules::Check(name);
    switch (verdict.broken) {
        case NicknameRules::Broken::Nothing:
            return {};
        case NicknameRules::Broken::Length:
            return InterfaceTexts::Say(texts::kSurvivalNicknameLength);
        case NicknameRules::Broken::Character:
            if (!verdict.character.empty()) {
                return InterfaceTexts::Fill(InterfaceTexts::Say(texts::kSurvivalNicknameCharacter),
                                            "{character}", verdict.character);
            }
            break;
        case NicknameRules::Broken::Invisible:
            return InterfaceTexts::Say(texts::kSurvivalNicknameInvisible);
        case NicknameRules::Broken::LoneMark:
            return InterfaceTexts::Say(texts::kSurvivalNicknameLoneMark);
    }
    return NicknameRulesText();
}

// Reached from Start for a registered player and from the success callback of a sent name.
void FirstTimeEnterMultyplayerController::ClosePanel() {
    if (nickname) nickname->EndEntry();
    GetObject().SetActive(false);
}

}  // namespace hb
