#include "story/LevelTitleController.h"

#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "persistence/LevelSO.h"
#include "shell/InterfaceTexts.h"

namespace hb {

void LevelTitleController::Start() {
    Text* field = titleText.Get();
    if (field == nullptr) field = GetObject().GetComponent<Text>();
    const GameManager* game = GameManager::instance.Get();
    const LevelSO* level = game ? game->getCurrentLevel() : nullptr;
    // A raid in survival mode is not a story level: the story's last level is not its name.
    if (game != nullptr && game->IsInSurvivalMode()) level = nullptr;
    if (field == nullptr) return;
    if (level == nullptr) {
        field->text.clear();
        return;
    }
    field->text = InterfaceTexts::Pick(level->title, level->titleRU);
}

}  // namespace hb
