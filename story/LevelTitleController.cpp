#include "story/LevelTitleController.h"

#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "persistence/LevelSO.h"

namespace hb {

void LevelTitleController::Start() {
    Text* field = titleText.Get();
    if (field == nullptr) field = GetObject().GetComponent<Text>();
    const GameManager* game = GameManager::instance.Get();
    const LevelSO* level = game ? game->currentLevel : nullptr;
    if (field != nullptr && level != nullptr) field->text = level->title;
}

}  // namespace hb
