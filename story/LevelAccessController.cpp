#include "story/LevelAccessController.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "persistence/LevelSO.h"
#include "play/ConnectorController.h"

namespace hb {

namespace {

void SetShown(const Ref<Object>& part, bool shown) {
    if (Object* o = part.Get()) o->SetActive(shown);
}

Image* HighlightOf(const Object& node) {
    const auto& children = node.GetChildren();
    return children.empty() ? nullptr : children.front()->GetComponent<Image>();
}

}  // namespace

void LevelAccessController::Start() {
    FetchAvailability();
    HideHightlight();
    EventManager::StartListening(events::kLevelOnMapSelected, this, &LevelAccessController::onLevelSelected);
}

void LevelAccessController::Update() {
    if (levelSO != nullptr && levelSO->isAvailable != isAvailableCached) FetchAvailability();
}

bool LevelAccessController::ShouldBeAvailable() const {
    return levelSO != nullptr && levelSO->isAvailable && !levelSO->blockedForThisRun;
}

void LevelAccessController::FetchAvailability() {
    if (levelSO == nullptr) return;
    const bool available = ShouldBeAvailable();
    if (auto* button = GetObject().GetComponent<Button>()) button->interactable = available;
    // The cache follows the level's own flag, which the per-frame check compares with.
    isAvailableCached = levelSO->isAvailable;
    if (available) {
        for (const Ref<Object>& connector : connectorObjects)
            if (Object* o = connector.Get())
                if (auto* link = o->GetComponent<ConnectorController>()) link->SimpleEnableConnector();
    }
    UpdateMarks();
}

void LevelAccessController::UpdateMarks() {
    SetShown(lockMark, !levelSO->isAvailable && !levelSO->isComplete && !levelSO->blockedForThisRun);
    SetShown(completeMark, levelSO->isComplete);
    SetShown(blockedMark, levelSO->blockedForThisRun);
}

void LevelAccessController::ShowHightlight() {
    if (Image* image = HighlightOf(GetObject())) image->SetFillAmount(1.0f);
}

void LevelAccessController::HideHightlight() {
    if (Image* image = HighlightOf(GetObject())) image->SetFillAmount(0.0f);
}

void LevelAccessController::onLevelSelected() {
    const GameManager* game = GameManager::instance.Get();
    if (game != nullptr && levelSO != nullptr && game->selectedLevelOnMap == levelSO)
        ShowHightlight();
    else
        HideHightlight();
}

}  // namespace hb
