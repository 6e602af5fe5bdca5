/*
 * Switches a panel between a loading look and an error look as server requests report their
 * outcome. Awake subscribes to the error and success events, and Start wires the retry button. The
 * handlers share showingError_: an error sets it, a success hides the panel while it is clear, and
 * Retry clears it before asking again. The error event brings no details to its handler; they are
 * read from GameServerSettings::LastFailure(), so the failure has to be recorded before the event
 * is raised.
 */
#include "survival/ServerLoaderController.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/InterfaceTexts.h"
#include "shell/TextKeys.h"
#include "survival/GameServerSettings.h"
#include "survival/RequestsController.h"
#include "survival/SurvivalGameManager.h"

namespace hb {

namespace {

// Channels run from 0 to 1, hence the division: 178 / 255 gives about 0.70 for red.
constexpr Color kErrorColour{178.0f / 255.0f, 56.0f / 255.0f, 56.0f / 255.0f, 1.0f};

// Refusals the screen that asked answers itself (the nickname panel shows the rules).
bool AnsweredElsewhere(const ServerFailure& f) {
    // Both the kind and the word must match; the same word under another kind of failure still
    // brings up the panel.
    return f.kind == ServerFailureKind::Refused &&
           (f.statusWord == "invalid_nickname" || f.statusWord == "nickname_taken");
}

// Null is accepted, so a scene may leave out some of the panel's objects.
void Show(Object* o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

void ServerLoaderController::Awake() {
    EventManager::StartListening(events::kServerRequestError, this, &ServerLoaderController::onError);
    EventManager::StartListening(events::kServerRequestSuccess, this, &ServerLoaderController::onSuccess);
}

void ServerLoaderController::Start() {
    if (retryButton)
        if (auto* b = retryButton->GetComponent<Button>())
            b->AddListener(Ref<Component>(this), [this] { Retry(); });
}

std::string ServerLoaderController::ErrorMessage() {
    const ServerFailure& f = GameServerSettings::LastFailure();
    switch (f.kind) {
        case ServerFailureKind::Unauthorized:
            return InterfaceTexts::Say(texts::kSurvivalUnauthorized);
        case ServerFailureKind::BadReply:
            return InterfaceTexts::Say(texts::kSurvivalBadReply);
        case ServerFailureKind::Refused:
            if (f.statusWord == "insufficient_funds")
                return InterfaceTexts::Say(texts::kSurvivalInsufficientFunds);
            if (f.statusWord == "rate_limited" || f.statusWord == "unavailable")
                return InterfaceTexts::Say(texts::kSurvivalServerBusy);
            // A refusal without a text of its own keeps the server's word in brackets: the word
            // "closed" adds " (closed)", and an empty word adds nothing.
            return InterfaceTexts::Say(texts::kSurvivalRefused) +
                   (f.statusWord.empty() ? "" : " (" + f.statusWord + ")");
        case ServerFailureKind::Transport:
        case ServerFailureKind::None:
        // Any kind without a case of its own is told as a connection failure, so the player still
        // gets a message.
        default:
            return InterfaceTexts::Say(texts::kSurvivalCantConnect);
    }
}

void ServerLoaderController::onError() {
    // Leaves before showingError_ is set, so such a refusal neither changes the panel nor stops a
    // later success from hiding it.
    if (AnsweredElsewhere(GameServerSettings::LastFailure())) return;
    showingError_ = true;
    Show(objectToDisable, true);
    Show(toMainMenuButton, true);
    Show(retryButton, true);
    Show(loadingImage, false);
    Show(errorImage, true);
    if (panelText) {
        panelText->text = ErrorMessage();
        panelText->color = kErrorColour;
    }
}

void ServerLoaderController::onSuccess() {
    if (!showingError_) Show(objectToDisable, false);
}

void ServerLoaderController::Retry() {
    // Cleared before the new requests go out; otherwise onSuccess would leave the panel up after
    // they succeed.
    showingError_ = false;
    Show(errorImage, false);
    Show(retryButton, false);
    Show(loadingImage, true);
    if (panelText) {
        panelText->text = InterfaceTexts::Say(texts::kSurvivalLoading);
        // Takes the error colour off again, since the same text object serves both looks.
        panelText->color = Color{};
    }
    if (SurvivalGameManager* game = SurvivalGameManager::instance.Get()) game->RequestUserInfoFromServer();
}

void SincWithServerController::Start() {
    RequestsController* requests = GetObject().GetComponent<RequestsController>();
    // Reuses the client already on this object, and adds one when the scene has none.
    if (!requests) requests = &GetObject().AddComponent<RequestsController>();
    requests->GetPlayerDataFromServer();
}

}  // namespace hb
