/*
 * Runs the per-frame keyboard step: it drops a focus that can no longer act, reads the keys, and
 * only when one of them could do something gathers the reachable buttons, then presses or moves.
 * Reach is tested with the same raycast the pointer uses, so a candidate button costs a full UI
 * raycast. The focus itself is held by Input; the button list is rebuilt on use and not kept
 * between frames.
 */
#include "engine/ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiRect.h"

namespace hb::ui {

namespace {

bool IsSelfOrAncestor(const Object* ancestor, const Object* o) {
    for (; o; o = o->GetParent())
        if (o == ancestor) return true;
    return false;
}

/// Whether a tap at the button's centre would land on it (nothing drawn over it there).
bool TapReaches(World& world, Button& button) {
    const UiRect* rect = button.GetObject().GetComponent<UiRect>();
    if (!rect || !rect->IsEnabled()) return false;
    const UiBox box = rect->ScreenBox();
    if (box.size.x <= 0.0f || box.size.y <= 0.0f) return false;
    const std::vector<Object*> hits = RaycastUi(world, box.center);
    // Hits come topmost first. A child of the button drawn over it, such as an icon, still counts
    // as the button.
    return !hits.empty() && IsSelfOrAncestor(&button.GetObject(), hits.front());
}

void CollectButtons(World& world, Object& o, std::vector<Button*>& out) {
    if (!o.IsActiveSelf() || o.IsDestroyRequested()) return;
    if (auto* button = o.GetComponent<Button>(); button && button->IsInteractable() && TapReaches(world, *button))
        out.push_back(button);
    for (Object* child : o.GetChildren()) CollectButtons(world, *child, out);
}

// Needs a UiRect on the button; those that passed TapReaches have one.
UiBox BoxOf(const Button& b) { return b.GetObject().GetComponent<UiRect>()->ScreenBox(); }

/// Rows top to bottom (a button whose centre lies within half a height of the row's
/// first joins it), each row left to right.
void SortReadingOrder(std::vector<Button*>& buttons) {
    std::vector<std::pair<Button*, UiBox>> boxed;
    for (Button* b : buttons) boxed.emplace_back(b, BoxOf(*b));
    std::stable_sort(boxed.begin(), boxed.end(),
                     [](const auto& a, const auto& b) { return a.second.center.y < b.second.center.y; });
    std::vector<Button*> sorted;
    for (size_t start = 0; start < boxed.size();) {
        // Rows are measured from their first button, not the previous one, so a slanting line does
        // not chain into one row. With the first at y 100 and both heights 40, a centre at 115
        // joins (15 < 20) and one at 125 starts a new row.
        size_t end = start + 1;
        const UiBox& first = boxed[start].second;
        while (end < boxed.size() &&
               boxed[end].second.center.y - first.center.y <
                   0.5f * std::min(first.size.y, boxed[end].second.size.y))
            ++end;
        std::stable_sort(boxed.begin() + static_cast<long>(start), boxed.begin() + static_cast<long>(end),
                         [](const auto& a, const auto& b) { return a.second.center.x < b.second.center.x; });
        for (size_t i = start; i < end; ++i) sorted.push_back(boxed[i].first);
        start = end;
    }
    buttons.swap(sorted);
}

/// The nearest button from `from` in direction `dir` (screen pixels, y down), or nullptr.
Button* Nearest(const std::vector<Button*>& buttons, Button& from, Vec2 dir) {
    const Vec2 origin = BoxOf(from).center;
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : buttons) {
        if (b == &from) continue;
        const Vec2 c = BoxOf(*b).center;
        const float dx = c.x - origin.x, dy = c.y - origin.y;
        // `along` is the distance ahead, `across` the distance off the line. Going right, a button
        // offset by (100, 0) scores 100 and one offset by (60, 30) scores 60 + 2 * 30 = 120, so
        // the first wins.
        const float along = dx * dir.x + dy * dir.y;
        if (along < 1.0f) continue;
        const float across = std::abs(dx * dir.y - dy * dir.x);
        // Straight ahead beats slightly closer but far to the side.
        const float score = along + 2.0f * across;
        if (score < bestScore) bestScore = score, best = b;
    }
    return best;
}

}  // namespace

std::vector<Button*> FocusableButtons(World& world) {
    const std::vector<Canvas*> canvases = RootCanvases(world);
    // Topmost first: equal orders are drawn by creation, so the later one is on top.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<Button*> buttons;
        CollectButtons(world, (*it)->GetObject(), buttons);
        // A canvas without reachable buttons, such as a plain overlay, is passed over in favour of
        // the next one below.
        if (buttons.empty()) continue;
        SortReadingOrder(buttons);
        return buttons;
    }
    return {};
}

void StepKeyboardFocus(World& world) {
    Input& input = world.GetInput();
    Object* focusObject = input.KeyFocus();
    Button* focused = focusObject ? focusObject->GetComponent<Button>() : nullptr;
    if (focusObject && (!focused || focusObject->IsDestroyRequested() || !focusObject->IsActiveInHierarchy() ||
                        !focused->IsInteractable())) {
        input.SetKeyFocus(nullptr);
        focused = nullptr;
    }

    const bool tab = input.GetKeyDown(Key::Tab);
    Vec2 dir{};
    if (input.GetKeyDown(Key::Up)) dir = {0, -1};
    else if (input.GetKeyDown(Key::Down)) dir = {0, 1};
    else if (input.GetKeyDown(Key::Left)) dir = {-1, 0};
    else if (input.GetKeyDown(Key::Right)) dir = {1, 0};
    const bool arrow = dir.x != 0.0f || dir.y != 0.0f;
    const Key press = input.GetKeyDown(Key::Return) ? Key::Return
                      : input.GetKeyDown(Key::Space) ? Key::Space
                                                     : Key::Count;
    // Leaves before the costly gathering on frames with no useful key. Return or space without a
    // focus also ends here, not consumed, so shortcuts can still use it.
    if (!tab && !arrow && (press == Key::Count || !focused)) return;

    const std::vector<Button*> buttons = FocusableButtons(world);
    const auto at = std::find(buttons.begin(), buttons.end(), focused);
    if (focused && at == buttons.end()) {
        // Covered by a dialog or moved out of reach: the keys go to the screen as before.
        input.SetKeyFocus(nullptr);
        focused = nullptr;
    }

    if (press != Key::Count && focused) {
        // Both keys are used up before the tap, so listeners it runs do not meet the same press
        // again. The step returns straight after, since a listener may change the UI that
        // `buttons` points into.
        input.ConsumeKeyDown(Key::Return);
        input.ConsumeKeyDown(Key::Space);
        input.Tap(focused->GetObject(), BoxOf(*focused).center);
        return;
    }
    if ((!tab && !arrow) || buttons.empty()) return;
    Button* next = nullptr;
    if (!focused) {
        next = buttons.front();
    } else if (tab) {
        const auto i = static_cast<size_t>(at - buttons.begin());
        const size_t n = buttons.size();
        // Adding n before subtracting keeps the unsigned index from wrapping below zero: with 3
        // buttons, Shift+Tab from 0 gives (0 + 3 - 1) % 3 = 2, and Tab from 2 gives 0.
        next = buttons[input.GetKey(Key::Shift) ? (i + n - 1) % n : (i + 1) % n];
    } else {
        next = Nearest(buttons, *focused, dir);
        // With nothing that way the focus stays where it is.
        if (!next) next = focused;
    }
    input.ConsumeKeyDown(Key::Tab);
    input.SetKeyFocus(&next->GetObject());
}

}  // namespace hb::ui
