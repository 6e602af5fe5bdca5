/*
 * Steps the zoom from the panel's current local scale and passes each accepted value through
 * ChangeScale, which writes panel and GameManager together so that the two agree.
 */
#include "play/CameraScaleController.h"

#include "core/GameManager.h"
#include "engine/Object.h"
#include "shell/AnalyticsManager.h"

namespace hb {

void CameraScaleController::Start() {
    // Without a GameManager the panel opens at its default scale. With a default x of 1, the write
    // back in ChangeScale leaves the stored coefficient as it was.
    const float coeff = GameManager::instance ? GameManager::instance->GetScaleCoeff() : 1.0f;
    ChangeScale(nodesPanelDefault * coeff);
}

void CameraScaleController::ChangeScale(Vec3 newScale) {
    if (Object* panel = nodesPanel.Get()) panel->SetLocalScale(newScale);
    if (auto* game = GameManager::instance.Get()) game->SetScaleCoef(newScale.x);
}

void CameraScaleController::IncreaseScale() {
    Object* panel = nodesPanel.Get();
    if (!panel) return;
    const Vec3 candidate = panel->GetTransform().localScale + step;
    // Only x is compared with the bound; y and z go along with it.
    if (candidate.x <= kMaxScale) {
        ChangeScale(candidate);
        if (auto* analytics = AnalyticsManager::instance.Get()) analytics->AddScaleButtonClick(true);
    }
}

void CameraScaleController::DecreaseScale() {
    Object* panel = nodesPanel.Get();
    if (!panel) return;
    const Vec3 candidate = panel->GetTransform().localScale - step;
    if (candidate.x >= kMinScale) {
        ChangeScale(candidate);
        if (auto* analytics = AnalyticsManager::instance.Get()) analytics->AddScaleButtonClick(false);
    }
}

}  // namespace hb
