#pragma once
// The builders every screen uses: a UI element (an object with a UiRect), a canvas in a
// sorting order, and a picture or a text on an element. Screens wrap these in their own
// look (palette, fonts, panels); the builders and their defaults live here once, and a
// call passes what differs from them.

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
Object& Ui(World& world, Object* parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size);

/// A canvas object at the scene root, drawn in `order` among the canvases.
Canvas& MakeCanvas(World& world, std::string name, int order);

/// How a picture sits on its element; the defaults suit a panel or a plain box.
struct PictureOptions {
    bool catchesPointer = false;  ///< the element takes pointer events (a button, a blocker)
    bool keepAspect = false;      ///< the picture keeps its proportions inside the rect (an icon)
};

/// An Image on `o` showing `sprite` (nullptr: a plain box) tinted `color`; sets whether the
/// element's UiRect takes pointer events.
Image& Picture(Object& o, const char* sprite, Color color, PictureOptions options = {});

/// A Text on `o` showing `text`, on one line unless `wrap`; the element lets the pointer
/// through to what lies below.
Text& Words(Object& o, std::string text, float size, Color color, TextAlignment alignment, bool wrap = false);

}  // namespace ui
}  // namespace hb
