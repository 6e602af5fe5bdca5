/*
 * Keeps a map node's button, connectors, marks and highlight in step with its LevelSO, and answers
 * taps on a node that cannot be played. Start applies the state and hooks up the selection event
 * and the pointer; Update then watches the level's flag and calls FetchAvailability when it
 * changes. The refusal is a coroutine that borrows the node's position, colours and button state.
 * RestoreRefusedLook gives them back, both at its normal end and when a new tap cuts it short.
 */
#include "story/LevelAccessController.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "persistence/LevelSO.h"
#include "play/ConnectorController.h"
#include "shell/RefusalLook.h"
#include "shell/SoundManager.h"

namespace hb {

namespace {

void SetShown(const Ref<Object>& part, bool shown) {
    if (Object* o = part.Get()) o->SetActive(shown);
}

// The order of the children matters: whichever comes first is filled and emptied as the highlight.
// Null when there is no child or the first one has no Image.
Image* HighlightOf(const Object& node) {
    const auto& children = node.GetChildren();
    return children.empty() ? nullptr : children.front()->GetComponent<Image>();
}

}  // namespace

void LevelAccessController::Start() {
    FetchAvailability();
    HideHightlight();
    EventManager::StartListening(events::kLevelOnMapSelected, this, &LevelAccessController::onLevelSelected);
    if (auto* button = GetObject().GetComponent<Button>())
        button->AddPointerDownListener(Ref<Component>(this), [this] {
            // Asked at each press, not once at Start, so a level unlocked in the meantime stops
            // refusing.
            if (!ShouldBeAvailable()) ShowRefusedTap();
        });
}

void LevelAccessController::ShowRefusedTap() {
    ++refusedTaps_;
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayMistake();
    // On an inactive node the tap is still counted and heard, but no animation starts.
    if (!GetObject().IsActiveInHierarchy()) return;
    // A running refusal is undone before the look is saved below. Otherwise a position in
    // mid-shake and a reddened colour would be stored as the resting ones, and the node would
    // drift with repeated taps.
    if (refusal_ != 0) {
        StopCoroutine(refusal_);
        RestoreRefusedLook();
    }
    if (const auto* rect = GetObject().GetComponent<UiRect>()) restPosition_ = rect->position;
    refusedLook_.clear();
    auto keep = [this](Object* part) {
        if (part == nullptr) return;
        if (const auto* image = part->GetComponent<Image>())
            refusedLook_.push_back({Ref<Object>(part), image->color});
    };
    keep(&GetObject());
    if (Object* lock = lockMark.Get()) {
        keep(lock);
        for (Object* child : lock->GetChildren()) keep(child);
    }
    // Lit while it answers: the dimmed look of a locked button would swallow the red.
    if (auto* button = GetObject().GetComponent<Button>()) button->interactable = true;
    refusal_ = StartCoroutine(RefusalAnimation());
}

Task LevelAccessController::RefusalAnimation() {
    constexpr float kAmplitude = 14.0f;  // layout units: a clear wobble beside the node's label
    float elapsed = 0.0f;
    while (elapsed < kRefusalSeconds) {
        // Falls from 1 to 0 over the run, so shake and flash fade out: at 0.1 of 0.4 seconds it is
        // 0.75.
        const float left = 1.0f - elapsed / kRefusalSeconds;
        // Position and colours are worked out from the saved values, not from the current ones, so
        // the offsets do not add up from frame to frame.
        if (auto* rect = GetObject().GetComponent<UiRect>())
            rect->position = {restPosition_.x + refusal::ShakeOffset(kAmplitude, left, elapsed),
                              restPosition_.y};
        for (const PartLook& look : refusedLook_) {
            Object* part = look.part.Get();
            Image* image = part ? part->GetComponent<Image>() : nullptr;
            if (image != nullptr) image->color = refusal::Flashed(look.color, left);
        }
        co_await NextFrame{};
        elapsed += GetWorld().GetTime().deltaTime;
    }
    RestoreRefusedLook();
    refusal_ = 0;
}

void LevelAccessController::RestoreRefusedLook() {
    if (auto* rect = GetObject().GetComponent<UiRect>()) rect->position = restPosition_;
    for (const PartLook& look : refusedLook_)
        if (Object* part = look.part.Get())
            if (auto* image = part->GetComponent<Image>()) image->color = look.color;
    refusedLook_.clear();
    // Worked out afresh, not put back from a saved value, so a level unlocked during the shake
    // ends with a button that can be tapped.
    if (auto* button = GetObject().GetComponent<Button>()) button->interactable = ShouldBeAvailable();
}

void LevelAccessController::Update() {
    if (levelSO != nullptr && levelSO->isAvailable != isAvailableCached) FetchAvailability();
}

bool LevelAccessController::ShouldBeAvailable() const {
    return levelSO != nullptr && levelSO->isAvailable && !levelSO->blockedForThisRun;
}

void LevelAccessController::FetchAvailability() {
    if (levelSO == nullptr) return;
    // Not the value to cache: for an available but blocked level it is false while isAvailable is
    // true, and Update would see a difference in every frame.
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

// Reads levelSO without a check; FetchAvailability has already returned if it is null. A blocked
// level shows the blocked mark in place of the lock, while a completed and blocked one shows both
// of its marks.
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

// Each listening node compares the selection with its own level, so choosing one node also clears
// the highlight of the one before. The selected level must be set before the event is raised.
void LevelAccessController::onLevelSelected() {
    const GameManager* game = GameManager::instance.Get();
    if (game != nullptr && levelSO != nullptr && game->GetSelectedLevel() == levelSO)
        ShowHightlight();
    else
        HideHightlight();
}

}  // namespace hb
