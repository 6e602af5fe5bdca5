/*
 * Keeps the node panel's scale and the stored coefficient in step: Start, framing and the zoom
 * buttons all end in ChangeScale, which writes both. With a view, Update frames the board once it
 * is ready and again for a new screen size. The button steps work out and bound a candidate, then
 * hand it to ZoomTo, which moves the panel before scaling it and clamps it last.
 */
#include "play/CameraScaleController.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/Object.h"
#include "play/BoardView.h"
#include "shell/AnalyticsManager.h"

namespace hb {

namespace {

/// A zoom this close to the fitting one counts as it (float steps and sums).
constexpr float kFitTolerance = 1e-4f;

}  // namespace

void CameraScaleController::Start() {
    const float coeff = GameManager::instance ? GameManager::instance->GetScaleCoeff() : 1.0f;
    ChangeScale(nodesPanelDefault * coeff);
}

void CameraScaleController::Update() {
    const BoardView* board = view.Get();
    if (board == nullptr) return;
    const Vec2 screen = board->ScreenSize();
    // A board that is not ready leaves both fields untouched, so the next frame tries again. The
    // flag covers the first framing, before any size has been recorded.
    if ((framed_ && screen == framedScreen_) || !board->IsReady()) return;
    FrameBoard();
    framed_ = true;
    framedScreen_ = screen;
}

void CameraScaleController::FrameBoard() {
    BoardView* board = view.Get();
    if (board == nullptr) return;
    const auto fit = board->FitScale();
    if (!fit) return;
    const float scale = std::min(*fit, kLargestScale);
    ChangeScale({scale, scale, scale});
    board->Centre();
}

void CameraScaleController::ChangeScale(Vec3 newScale) {
    if (Object* panel = nodesPanel.Get()) panel->SetLocalScale(newScale);
    if (auto* game = GameManager::instance.Get()) game->SetScaleCoef(newScale.x);
}

void CameraScaleController::ZoomTo(float scale) {
    Object* panel = nodesPanel.Get();
    BoardView* board = view.Get();
    const auto free = board ? board->FreeArea() : std::nullopt;
    if (panel != nullptr && free) {
        // The world point at the free area's middle stays there.
        const float before = panel->GetTransform().localScale.x;
        const Vec3 p = panel->GetTransform().localPosition;
        const Vec2 c = free->Centre();
        // Example: scale 1.0 to 1.1, c.x 300 and p.x 100 give 300 - 200 * 1.1 = 80, and the
        // network point 200 units from the origin still lands on 80 + 220 = 300. A scale of 0 has
        // no ratio, so the position stays.
        const float k = before != 0.0f ? scale / before : 1.0f;
        panel->SetLocalPosition({c.x + (p.x - c.x) * k, c.y + (p.y - c.y) * k, p.z});
    }
    ChangeScale({scale, scale, scale});
    if (board != nullptr) board->Clamp();
}

bool CameraScaleController::IncreaseScale() {
    Object* panel = nodesPanel.Get();
    if (!panel) return false;
    const float scale = panel->GetTransform().localScale.x;
    float candidate = scale + step.x;
    const BoardView* board = view.Get();
    if (board != nullptr && board->IsReady()) {
        if (scale >= kLargestScale * (1.0f - kFitTolerance)) return false;
        // From 1.45 the candidate 1.55 is cut to 1.5; the next press meets the test above and is
        // refused.
        candidate = std::min(candidate, kLargestScale);
    } else if (candidate > kMaxScale) {
        return false;
    }
    ZoomTo(candidate);
    if (auto* analytics = AnalyticsManager::instance.Get()) analytics->AddScaleButtonClick(true);
    return true;
}

bool CameraScaleController::DecreaseScale() {
    Object* panel = nodesPanel.Get();
    if (!panel) return false;
    const float scale = panel->GetTransform().localScale.x;
    float candidate = scale - step.x;
    const BoardView* board = view.Get();
    if (const auto fit = board ? board->FitScale() : std::nullopt) {
        // With a fit of 0.62, a step from 0.7 is raised from 0.6 to 0.62. A fit of 2.0 is framed
        // at 1.5 and refused here, so stepping out cannot enlarge the panel.
        if (scale <= *fit * (1.0f + kFitTolerance)) return false;  // the whole network is in view
        candidate = std::max(candidate, *fit);
    } else if (candidate < kMinScale) {
        return false;
    }
    ZoomTo(candidate);
    if (auto* analytics = AnalyticsManager::instance.Get()) analytics->AddScaleButtonClick(false);
    return true;
}

}  // namespace hb
