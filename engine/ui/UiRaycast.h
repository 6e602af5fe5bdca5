#pragma once
// The pointer test of the UI: which elements are under a screen point.

#include <vector>

#include "engine/Math.h"

namespace hb {

class Canvas;
class Object;
class World;

namespace ui {

/// The world's live top-level canvases (a canvas under another one is part of that one),
/// back to front: by sortingOrder, then creation. When the world has a renderer, each
/// first takes the renderer's screen size.
std::vector<Canvas*> RootCanvases(World& world);

/// Active UI objects under `screenPos` (pixels, y down), topmost first. An object
/// counts when its UiRect is enabled with raycastTarget set, it carries something
/// seen or touched (Image, Text, Button or Slider), and it lies under a Canvas.
/// Canvases go by sortingOrder (higher on top), then creation; inside a canvas a
/// later sibling is above an earlier one and a child above its parent. When the world
/// has a renderer, every canvas first takes the renderer's screen size.
std::vector<Object*> RaycastUi(World& world, Vec2 screenPos);

/// Makes `world`'s Input ask RaycastUi which UI elements a pointer event hits, and
/// steer the keyboard focus (KeyboardFocus.h); the focus starts empty.
void InstallUiRaycaster(World& world);

}  // namespace ui
}  // namespace hb
