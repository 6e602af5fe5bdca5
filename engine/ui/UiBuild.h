#pragma once
// The steps every screen builder repeats: a UI element (an object with a UiRect), a
// canvas in a sorting order, and an image or a text on an element. Screens wrap these in their
// own look (palette, fonts, panels); the steps themselves live here once.

#include <string>

#include "engine/Math.h"
#include "engine/ui/Text.h"

namespace hb {

class Canvas;
class Image;
class Object;
class World;

namespace ui {

/// An object under `parent` (none: the scene root) with a UiRect placed at `position` from
/// `anchor`, `size` in canvas units.
Object& Element(World& world, Object* parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size);

/// A canvas object at the scene root, drawn in `order` among the canvases.
Canvas& MakeCanvas(World& world, std::string name, int order);

/// An Image on `o` showing `sprite` (nullptr: a plain box) tinted `color`. `catchesPointer`
/// sets whether the element's UiRect takes pointer events; `keepAspect`, whether the
/// picture keeps its proportions inside the rect.
Image& AddImage(Object& o, const char* sprite, Color color, bool catchesPointer, bool keepAspect);

/// A Text on `o` showing `text`; the element lets the pointer through to what lies below.
Text& AddText(Object& o, std::string text, float size, Color color, TextAlignment alignment, bool wrap);

}  // namespace ui
}  // namespace hb
