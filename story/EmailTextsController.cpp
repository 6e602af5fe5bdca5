#include "story/EmailTextsController.h"

#include <string>

#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "persistence/DialogSO.h"

namespace hb {

void EmailTextsController::Start() {
    UpdateBaseOnLanguage();
}

void EmailTextsController::UpdateBaseOnLanguage() {
    if (dialogSO == nullptr || dialogSO->messages.empty()) {
        Log::Error("EmailTextsController: the e-mail's dialog " +
                   (dialogSO ? std::to_string(dialogSO->id) + " \"" + dialogSO->title + "\""
                             : std::string("(none)")) +
                   " has no messages");
        return;
    }
    const MessageSO& message = dialogSO->messages.front();
    const GameManager* game = GameManager::instance.Get();
    const bool russian = game != nullptr && game->ShouldShowRussianTexts();
    if (Text* t = title.Get()) t->text = russian ? message.titleRu : message.title;
    if (Text* t = content.Get()) t->text = russian ? message.contentRu : message.content;
}

}  // namespace hb
