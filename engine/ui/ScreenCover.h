#pragma once
// What of the screen the UI leaves to the world: the boxes of the interface drawn over
// the world, and the largest clear rectangle between them.

#include <vector>

#include "engine/Math.h"
#include "engine/ui/UiRect.h"

namespace hb {

class World;

namespace ui {

/// The screen boxes (pixels, y down) of `world`'s UI drawn over the world on a screen of
/// `screen` pixels: every active element of a canvas of sortingOrder 0 or more that shows
/// something (a visible image, a non-empty text, a slider) or takes the pointer. Left out:
/// canvases below 0 (backdrops behind the world); elements covering the whole screen
/// that nothing shows (a transparent drag surface); and every canvas that shows an element
/// covering the whole screen (a dialog's dim layer, a blackout), since it hides the world
/// only while it is open. Each root canvas takes `screen` as its screen size.
std::vector<UiBox> CoverOverWorld(World& world, Vec2 screen);

/// The clear rectangle of the screen [0, screen] (no box of `cover` overlaps its inside)
/// in which a picture of `aspect` (width / height) shows largest; between equals, the
/// larger area, then the first found. The whole screen when `cover` is empty; an empty box
/// for an empty screen or when nothing is clear.
UiBox LargestClearBox(Vec2 screen, const std::vector<UiBox>& cover, float aspect);

}  // namespace ui
}  // namespace hb
