/*
 * Slides a strip of three pages by moving its UiRect, and shows the pages that fall inside the
 * window. Start places the strip without a slide; Next and Prev change currentPage at once and
 * start a move coroutine toward that page's x. Update derives the arrows from currentPage but page
 * visibility from the actual position.
 */
#include "story/ActWrapperController.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "persistence/LevelSO.h"

namespace hb {

void ActWrapperController::Start() {
    const GameManager* game = GameManager::instance.Get();
    const LevelSO* level = game ? game->getCurrentLevel() : nullptr;
    // With no game or no level, the strip keeps the position and page it was given, as it does for
    // an act outside 1 to 3.
    if (level == nullptr) return;
    switch (level->actId) {
        case 1:
            currentPage = 1;
            SetPosition({xPosFirst, 0.0f});
            break;
        case 2:
            currentPage = 2;
            SetPosition({xPosSecond, 0.0f});
            break;
        case 3:
            currentPage = 3;
            SetPosition({xPosThird, 0.0f});
            break;
        default:
            break;
    }
}

Vec2 ActWrapperController::Position() const {
    const auto* rect = GetObject().GetComponent<UiRect>();
    return rect ? rect->position : Vec2{};
}

void ActWrapperController::Update() {
    if (Button* prev = prevButton.Get()) prev->interactable = currentPage > 1;
    if (Button* next = nextButton.Get()) next->interactable = currentPage < 3;
    // A page shows while any of it is in the strip's window (both during a slide).
    const float at = Position().x;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        Object* page = pages[i].Get();
        if (page == nullptr) continue;
        // Page i sits at 1920 * i + at: with at = -1920, index 1 is at 0 and shows, while index 0
        // is at -1920 and is hidden. The half unit keeps small rounding errors from showing a
        // neighbour.
        const bool seen = std::abs(kPageWidth * static_cast<float>(i) + at) < kPageWidth - 0.5f;
        if (page->IsActiveSelf() != seen) page->SetActive(seen);
    }
}

void ActWrapperController::SetPosition(Vec2 position) {
    if (auto* rect = GetObject().GetComponent<UiRect>()) rect->position = position;
}

void ActWrapperController::Next() {
    const int old = currentPage;
    currentPage += 1;
    if (old >= 3) {
        currentPage = 3;
        return;
    }
    const float x = old == 1 ? xPosSecond : old == 2 ? xPosThird : xPosFirst;
    StartCoroutine(move(Position(), {x, 0.0f}, false));
}

void ActWrapperController::Prev() {
    const int old = currentPage;
    currentPage -= 1;
    if (old <= 1) {
        currentPage = 1;
        return;
    }
    const float x = old == 3 ? xPosSecond : xPosFirst;
    StartCoroutine(move(Position(), {x, 0.0f}, true));
}

Task ActWrapperController::move(Vec2 from, Vec2 to, bool /*moveBack*/) {
    ++runningSlides_;
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance > 0.0f) {
        // The fraction of the way covered per step: 1920 units at a 0.02 s step give 0.02, and
        // twice the distance gives 0.01, so the speed stays the same.
        const float step = kPageWidth / distance * GetWorld().GetTime().fixedDeltaTime;
        float t = 0.0f;
        while (t <= 1.0f) {
            t += step;
            const float k = std::clamp(t, 0.0f, 1.0f);
            SetPosition({from.x + dx * k, from.y + dy * k});
            co_await NextFixedStep{};
        }
    }
    // Lands exactly on the target, also when the distance is zero and the loop is skipped.
    SetPosition(to);
    --runningSlides_;
}

}  // namespace hb
