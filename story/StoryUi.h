#pragma once
// What the story's screens (the dialog and result panels, the story map) share: the
// game's terminal look over the common builders, and the progress bar's fill.

#include "engine/Math.h"
#include "engine/ui/UiBuild.h"
#include "shell/Palette.h"

namespace hb {

class Slider;
class World;

namespace storyui {

using namespace palette;
using namespace ui;  // the builders: Ui, MakeCanvas, Picture, Words
inline constexpr Color kDim{0.0f, 0.02f, 0.05f, 0.62f};

/// A progress bar's filled part: a child image across `bar` whose fill follows the
/// slider's value, so the bar fills smoothly (the slider itself draws the track).
void ShowProgressFill(World& world, Slider& bar, Color color);

}  // namespace storyui
}  // namespace hb
