/*
 * Fills the two text fields from the first message of a dialog, once at start; further messages
 * are not read. After a change of language the fields keep their old words until
 * UpdateBaseOnLanguage is called again.
 */
#include "story/EmailTextsController.h"

#include <string>

#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "persistence/DialogSO.h"
#include "shell/InterfaceTexts.h"

namespace hb {

void EmailTextsController::Start() {
    UpdateBaseOnLanguage();
}

void EmailTextsController::UpdateBaseOnLanguage() {
    // No dialog and an empty one end here alike, so front() below has a message to return.
    if (dialogSO == nullptr || dialogSO->messages.empty()) {
        Log::Error("EmailTextsController: the e-mail's dialog " +
                   (dialogSO ? std::to_string(dialogSO->id) + " \"" + dialogSO->title + "\""
                             : std::string("(none)")) +
                   " has no messages");
        return;
    }
    const MessageSO& message = dialogSO->messages.front();
    if (Text* t = title.Get()) t->text = InterfaceTexts::Pick(message.title, message.titleRu);
    if (Text* t = content.Get()) t->text = InterfaceTexts::Pick(message.content, message.contentRu);
}

}  // namespace hb
