#pragma once
// Small builders shared by the story's screens (the dialog and result panels, the story
// map): UI elements in the game's terminal look.

#include <string>

#include "engine/Math.h"
#include "engine/ui/Text.h"
#include "shell/Palette.h"

namespace hb {

class Canvas;
class Image;
class Object;
class Slider;
class World;

namespace storyui {

using namespace palette;
inline constexpr Color kDim{0.0f, 0.02f, 0.05f, 0.62f};

/// A UI object under `parent` with a UiRect at `anchor` (parent fractions) + `position`.
Object& Ui(World& world, Object* parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size);
/// An Image on `o`; `catchesPointer` makes it a raycast target.
Image& Picture(Object& o, const char* sprite, Color color, bool catchesPointer = false);
/// A Text on `o` that does not catch the pointer.
Text& Words(Object& o, std::string text, float size, Color color, TextAlignment alignment, bool wrap = false);
Canvas& MakeCanvas(World& world, const char* name, int order);
/// A progress bar's filled part: a child image across `bar` whose fill follows the
/// slider's value, so the bar fills smoothly (the slider itself draws the track).
void ShowProgressFill(World& world, Slider& bar, Color color);

}  // namespace storyui
}  // namespace hb
