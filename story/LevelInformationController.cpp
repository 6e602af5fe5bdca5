/*
 * Makes the tapped node's level the selected one in the GameManager, then writes its texts and
 * stars to the map's panel. The level comes from the LevelAccessController beside it, whose
 * levelSO must be set before Start runs here.
 */
#include "story/LevelInformationController.h"

#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "persistence/LevelSO.h"
#include "shell/InterfaceTexts.h"
#include "story/LevelAccessController.h"
#include "story/LevelStarsRow.h"

namespace hb {

void LevelInformationController::Start() {
    if (const auto* access = GetObject().GetComponent<LevelAccessController>()) levelData = access->levelSO;
}

void LevelInformationController::OnPointerClick(const PointerEventData&) {
    SelectLevel();
}

void LevelInformationController::SelectLevel() {
    // The same condition as LevelAccessController::ShouldBeAvailable. The two must stay in step,
    // or a node could refuse a tap and still select its level.
    if (levelData == nullptr || !levelData->isAvailable || levelData->blockedForThisRun) return;
    GameManager* game = GameManager::instance.Get();
    if (game == nullptr) return;
    game->SetSelectedLevel(levelData);
    if (Text* t = titleObject.Get()) t->text = InterfaceTexts::Pick(levelData->title, levelData->titleRU);
    if (Text* t = descriptionObject.Get())
        t->text = InterfaceTexts::Pick(levelData->description, levelData->descriptionRU);
    if (LevelStarsRow* row = starsRow.Get()) {
        row->GetObject().SetActive(true);
        row->Follow(levelData);
    }
}

}  // namespace hb
