/*
 * Finds the UI objects under a screen point by drawing order instead of depth. RootCanvases picks
 * and orders the canvases and updates their screen size first, since the boxes tested afterwards
 * depend on it. Collect then walks each canvas's tree from back to front, asking IsTarget about
 * each object it reaches, and RaycastUi reverses the combined list. InstallUiRaycaster hooks this
 * search and the keyboard focus step into the world's Input.
 */
#include "engine/ui/UiRaycast.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyboardFocus.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace hb::ui {

namespace {

template <class T>
bool HasEnabled(const Object& o) {
    for (auto* c : o.GetComponents<T>())
        if (c->IsEnabled()) return true;
    return false;
}

bool IsTarget(const Object& o, Vec2 screenPos) {
    const UiRect* rect = o.GetComponent<UiRect>();
    if (!rect || !rect->IsEnabled() || !rect->raycastTarget) return false;
    if (!HasEnabled<Image>(o) && !HasEnabled<Text>(o) && !HasEnabled<Button>(o) && !HasEnabled<Slider>(o))
        return false;
    return rect->ScreenBox().Contains(screenPos);
}

/// Appends hits in drawing order (parent, then children in order).
void Collect(Object& o, Vec2 screenPos, std::vector<Object*>& hits) {
    // An inactive or dying object hides its whole subtree. Failing IsTarget drops only the object
    // itself, so children are still tested, even those lying outside their parent's box.
    if (!o.IsActiveSelf() || o.IsDestroyRequested()) return;
    if (IsTarget(o, screenPos)) hits.push_back(&o);
    for (Object* child : o.GetChildren()) Collect(*child, screenPos, hits);
}

// Only the presence of a Canvas counts: one nested under a disabled canvas still does not become a
// root.
bool UnderAnotherCanvas(const Object& o) {
    for (const Object* p = o.GetParent(); p; p = p->GetParent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

}  // namespace

std::vector<Canvas*> RootCanvases(World& world) {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : Canvas::AllLive()) {
        Object& o = canvas->GetObject();
        if (&o.GetWorld() != &world || !canvas->IsActiveAndEnabled() || o.IsDestroyRequested() ||
            UnderAnotherCanvas(o))
            continue;
        canvases.push_back(canvas);
    }
    if (const Renderer* renderer = world.GetRenderer())
        for (Canvas* canvas : canvases) canvas->SetScreenSize(renderer->ScreenSize());
    // The stable sort keeps canvases of equal sortingOrder in the order AllLive gave them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

std::vector<Object*> RaycastUi(World& world, Vec2 screenPos) {
    std::vector<Object*> hits;
    for (Canvas* canvas : RootCanvases(world)) Collect(canvas->GetObject(), screenPos, hits);
    // Panel P and its child B on a back canvas, then T on a front one, are collected as P, B, T
    // and returned as T, B, P.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

void InstallUiRaycaster(World& world) {
    // The Input belongs to the world, so the reference lives as long as the hook.
    world.GetInput().SetUiRaycaster([&world](Vec2 screenPos) { return RaycastUi(world, screenPos); });
    // A new scene's UI starts without keyboard focus.
    world.GetInput().SetKeyNavigator([&world] { StepKeyboardFocus(world); });
}

}  // namespace hb::ui
