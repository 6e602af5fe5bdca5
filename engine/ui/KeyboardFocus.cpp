#include "engine/ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiRect.h"

namespace hb::ui {

namespace {

bool IsSelfOrAncestor(const Object* ancestor, const Object* o) {
    for (; o; o = o->GetParent())
        if (o == ancestor) return true;
    return false;
}

/// The interactable Slider on `o`, or nullptr.
Slider* SliderOn(Object& o) {
    Slider* slider = o.GetComponent<Slider>();
    return slider && slider->interactable && slider->IsEnabled() ? slider : nullptr;
}

/// What the keyboard can act on: an interactable Button, or an interactable Slider.
bool Focusable(Object& o) {
    if (const Button* button = o.GetComponent<Button>()) return button->IsInteractable();
    return SliderOn(o) != nullptr;
}

/// Whether a tap at the element's centre would land on it (nothing drawn over it there).
bool TapReaches(World& world, Object& element) {
    const UiRect* rect = element.GetComponent<UiRect>();
    if (!rect || !rect->IsEnabled()) return false;
    const UiBox box = rect->ScreenBox();
    if (box.size.x <= 0.0f || box.size.y <= 0.0f) return false;
    const std::vector<Object*> hits = RaycastUi(world, box.center);
    return !hits.empty() && IsSelfOrAncestor(&element, hits.front());
}

void CollectFocusables(World& world, Object& o, std::vector<Object*>& out) {
    if (!o.IsActiveSelf() || o.IsDestroyRequested()) return;
    if (Focusable(o) && TapReaches(world, o)) out.push_back(&o);
    for (Object* child : o.GetChildren()) CollectFocusables(world, *child, out);
}

UiBox BoxOf(const Object& o) {
    return o.GetComponent<UiRect>()->ScreenBox();
}

/// Rows top to bottom (an element whose centre lies within half a height of the row's
/// first joins it), each row left to right.
void SortReadingOrder(std::vector<Object*>& elements) {
    std::vector<std::pair<Object*, UiBox>> boxed;
    for (Object* o : elements) boxed.emplace_back(o, BoxOf(*o));
    std::stable_sort(boxed.begin(), boxed.end(),
                     [](const auto& a, const auto& b) { return a.second.center.y < b.second.center.y; });
    std::vector<Object*> sorted;
    for (size_t start = 0; start < boxed.size();) {
        size_t end = start + 1;
        const UiBox& first = boxed[start].second;
        while (end < boxed.size() && boxed[end].second.center.y - first.center.y <
                                         0.5f * std::min(first.size.y, boxed[end].second.size.y))
            ++end;
        std::stable_sort(boxed.begin() + static_cast<long>(start), boxed.begin() + static_cast<long>(end),
                         [](const auto& a, const auto& b) { return a.second.center.x < b.second.center.x; });
        for (size_t i = start; i < end; ++i) sorted.push_back(boxed[i].first);
        start = end;
    }
    elements.swap(sorted);
}

/// The nearest element from `from` in direction `dir` (screen pixels, y down), or nullptr.
Object* Nearest(const std::vector<Object*>& elements, Object& from, Vec2 dir) {
    const Vec2 origin = BoxOf(from).center;
    Object* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Object* o : elements) {
        if (o == &from) continue;
        const Vec2 c = BoxOf(*o).center;
        const float dx = c.x - origin.x, dy = c.y - origin.y;
        const float along = dx * dir.x + dy * dir.y;
        if (along < 1.0f) continue;
        const float across = std::abs(dx * dir.y - dy * dir.x);
        // Straight ahead beats slightly closer but far to the side.
        const float score = along + 2.0f * across;
        if (score < bestScore) bestScore = score, best = o;
    }
    return best;
}

/// The elements the keyboard can reach now, in reading order.
std::vector<Object*> FocusableElements(World& world) {
    const std::vector<Canvas*> canvases = RootCanvases(world);
    // Topmost first: equal orders are drawn by creation, so the later one is on top.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<Object*> elements;
        CollectFocusables(world, (*it)->GetObject(), elements);
        if (elements.empty()) continue;
        SortReadingOrder(elements);
        return elements;
    }
    return {};
}

}  // namespace

std::vector<Button*> FocusableButtons(World& world) {
    std::vector<Button*> buttons;
    for (Object* o : FocusableElements(world))
        if (Button* b = o->GetComponent<Button>()) buttons.push_back(b);
    return buttons;
}

void StepKeyboardFocus(World& world) {
    Input& input = world.GetInput();
    Object* focused = input.KeyFocus();
    if (focused &&
        (focused->IsDestroyRequested() || !focused->IsActiveInHierarchy() || !Focusable(*focused))) {
        input.SetKeyFocus(nullptr);
        focused = nullptr;
    }

    const bool tab = input.GetKeyDown(Key::Tab);
    Vec2 dir{};
    if (input.GetKeyDown(Key::Up))
        dir = {0, -1};
    else if (input.GetKeyDown(Key::Down))
        dir = {0, 1};
    else if (input.GetKeyDown(Key::Left))
        dir = {-1, 0};
    else if (input.GetKeyDown(Key::Right))
        dir = {1, 0};
    const bool arrow = dir.x != 0.0f || dir.y != 0.0f;
    const Key press = input.GetKeyDown(Key::Return)  ? Key::Return
                      : input.GetKeyDown(Key::Space) ? Key::Space
                                                     : Key::Count;
    if (!tab && !arrow && (press == Key::Count || !focused)) return;

    const std::vector<Object*> elements = FocusableElements(world);
    const auto at = std::find(elements.begin(), elements.end(), focused);
    if (focused && at == elements.end()) {
        // Covered by a dialog or moved out of reach: the keys go to the screen as before.
        input.SetKeyFocus(nullptr);
        focused = nullptr;
    }

    if (Slider* slider = focused ? SliderOn(*focused) : nullptr; slider && dir.y == 0.0f && dir.x != 0.0f) {
        // Left and right move a focused slider by a step, as a player would drag it.
        const float step = slider->WholeNumbers() ? 1.0f : (slider->MaxValue() - slider->MinValue()) / 10.0f;
        slider->SetValue(slider->Value() + dir.x * step);
        input.ConsumeKeyDown(Key::Left);
        input.ConsumeKeyDown(Key::Right);
        return;
    }
    if (press != Key::Count && focused) {
        if (focused->GetComponent<Button>() == nullptr) return;  // a slider has nothing to press
        input.ConsumeKeyDown(Key::Return);
        input.ConsumeKeyDown(Key::Space);
        input.Tap(*focused, BoxOf(*focused).center);
        return;
    }
    if ((!tab && !arrow) || elements.empty()) return;
    Object* next = nullptr;
    if (!focused) {
        next = elements.front();
    } else if (tab) {
        const auto i = static_cast<size_t>(at - elements.begin());
        const size_t n = elements.size();
        next = elements[input.GetKey(Key::Shift) ? (i + n - 1) % n : (i + 1) % n];
    } else {
        next = Nearest(elements, *focused, dir);
        if (!next) next = focused;
    }
    input.ConsumeKeyDown(Key::Tab);
    input.SetKeyFocus(next);
}

}  // namespace hb::ui
