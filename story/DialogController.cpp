/*
 * Runs one dialog as a cursor over its message list: currentDialogSO and messageIndex say what is
 * on show, and a null currentDialogSO means that nothing is. ConfigureDialogPanel sets both and
 * draws the first message. ShowNextMessage moves the index and redraws, or hands over to
 * FinishDialog after the last message. The two SetUp steps index the list without a check, so they
 * may run only while a dialog is set and the index is in range.
 */
#include "story/DialogController.h"

#include <string>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/base/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/DialogSO.h"
#include "shell/InterfaceTexts.h"
#include "story/MessageAuthorAvatarController.h"
#include "story/UITextTypeWriter.h"

namespace hb {

namespace {

std::string DialogName(const DialogSO& d) {
    return std::to_string(d.id) + " \"" + d.title + "\"";
}

}  // namespace

void DialogController::Awake() {
    DialogPresenter::Register(*this, *this);
}

void DialogController::OnDestroy() {
    DialogPresenter::Unregister(*this);
}

// The keys are joined into one test, so two of them going down in the same frame still count as a
// single tap.
void DialogController::Update() {
    if (!IsDialogOpen()) return;
    const Input& input = GetObject().GetWorld().GetInput();
    if (input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::Space) || input.GetKeyDown(Key::Escape))
        ShowNextMessage();
}

void DialogController::ConfigureDialogPanel(DialogSO* dialogToShow) {
    if (dialogToShow == nullptr) {
        Log::Error("DialogController: asked to open no dialog");
        return;
    }
    if (dialogToShow->messages.empty()) {
        // Opening it would read a first message that is not there.
        Log::Error("DialogController: dialog " + DialogName(*dialogToShow) + " has no messages; not opened");
        return;
    }
    // TurnOffDialogPanel hides only dialogPanel, so the frame's own active flag stays set after a
    // dialog closes.
    if (Object* frame = dialogObject.Get()) frame->SetActive(true);
    // Index and dialog are set before UpdateFieldsAndstartWriting, which reads both. Overwriting
    // them is also how an open dialog is dropped: FinishDialog does not run for it, so no progress
    // is recorded.
    messageIndex = 0;
    currentDialogSO = dialogToShow;
    Log::Trace("DialogController: opening dialog " + DialogName(*dialogToShow));
    TurnOnDialogPanel();
    UpdateFieldsAndstartWriting(true);
}

bool DialogController::IsDialogOpen() const {
    const Object* panel = dialogPanel.Get();
    // The panel's own flag counts too, so a panel switched off from elsewhere reads as closed even
    // while currentDialogSO is still set.
    return currentDialogSO != nullptr && panel != nullptr && panel->IsActiveSelf();
}

void DialogController::TurnOnDialogPanel() {
    if (Object* panel = dialogPanel.Get()) panel->SetActive(true);
    if (Object* frame = dialogObject.Get())
        if (auto* animator = frame->GetComponent<Animator>()) animator->SetTrigger(kOpenTrigger);
}

// Clears the current dialog, so whoever still needs it must take a copy of the pointer first, as
// FinishDialog does.
void DialogController::TurnOffDialogPanel() {
    if (Object* panel = dialogPanel.Get()) panel->SetActive(false);
    currentDialogSO = nullptr;
    const GameManager* game = GameManager::instance.Get();
    if (recordsProgress && game != nullptr && game->GetIsGameFinished())
        EventManager::TriggerEvent(events::kBlackout);
}

// The field gets the whole message before the writer starts, so on an object without a writer the
// text simply appears at once.
void DialogController::UpdateFieldsAndstartWriting(bool isInitialMessage) {
    SetUpTextContent();
    SetUpAuthorAvatar();
    if (UITextTypeWriter* writer = Writer()) writer->StartShowingMessage(isInitialMessage);
}

void DialogController::SetUpTextContent() {
    const MessageSO& message = currentDialogSO->messages[static_cast<std::size_t>(messageIndex)];
    if (Text* field = content.Get()) field->text = InterfaceTexts::Pick(message.content, message.contentRu);
}

void DialogController::SetUpAuthorAvatar() {
    const MessageSO& message = currentDialogSO->messages[static_cast<std::size_t>(messageIndex)];
    if (Image* portrait = messageAuthorImage.Get())
        portrait->sprite.id = MessageAuthorAvatarController::findImageByAuthor(message.author);
}

void DialogController::ShowNextMessage() {
    if (currentDialogSO == nullptr) return;
    UITextTypeWriter* writer = Writer();
    // A tap during typing returns before the index moves, so leaving a message that is still being
    // typed takes two taps.
    if (writer != nullptr && writer->IsTextWriting()) {
        writer->StopWritingAndShowWholeMessage();
        return;
    }
    // With three messages the index goes 0, 1, 2; the next tap makes it 3, which equals the size,
    // and the dialog finishes.
    ++messageIndex;
    if (messageIndex < static_cast<int>(currentDialogSO->messages.size())) {
        UpdateFieldsAndstartWriting(false);
        return;
    }
    FinishDialog();
}

// The game state is told first and the panel closed last, because TurnOffDialogPanel asks
// GetIsGameFinished and must see what this dialog has changed. Closing happens on all three
// branches, so a missing game state does not leave the player stuck in the panel.
void DialogController::FinishDialog() {
    DialogSO* dialog = currentDialogSO;
    Log::Trace("DialogController: dialog " + DialogName(*dialog) + " finished");
    GameManager* game = GameManager::instance.Get();
    if (!recordsProgress) {
        Log::Trace("DialogController: dialog " + DialogName(*dialog) + " read on a panel that only shows");
    } else if (game != nullptr) {
        game->FinishDialog(*dialog);
    } else {
        Log::Error("DialogController: dialog " + DialogName(*dialog) + " finished without a game state");
    }
    TurnOffDialogPanel();
}

UITextTypeWriter* DialogController::Writer() const {
    return GetObject().GetComponent<UITextTypeWriter>();
}

}  // namespace hb
