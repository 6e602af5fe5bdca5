/*
 * Creates scene objects and puts the UI components on them, returning references so that a caller
 * can adjust the result. An element is made first and then given a picture or words, because those
 * two set the pointer flag only on a rect that already exists.
 */
#include "engine/ui/UiBuild.h"

#include <utility>

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace hb::ui {

Object& Ui(World& world, Object* parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size) {
    Object& o = world.CreateObject(std::move(name), parent);
    auto& rect = o.AddComponent<UiRect>();
    rect.anchor = anchor;
    rect.position = position;
    rect.size = size;
    return o;
}

Canvas& MakeCanvas(World& world, std::string name, int order) {
    Object& o = world.CreateObject(std::move(name));
    auto& canvas = o.AddComponent<Canvas>();
    canvas.sortingOrder = order;
    return canvas;
}

Image& Picture(Object& o, const char* sprite, Color color, PictureOptions options) {
    auto& image = o.AddComponent<Image>();
    if (sprite) image.sprite.id = sprite;
    image.color = color;
    image.preserveAspect = options.keepAspect;
    // Overwrites the flag on every call, so when a picture and a text share one element the later
    // call decides whether it takes the pointer.
    if (UiRect* rect = o.GetComponent<UiRect>()) rect->raycastTarget = options.catchesPointer;
    return image;
}

Text& Words(Object& o, std::string text, float size, Color color, TextAlignment alignment, bool wrap) {
    auto& t = o.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.color = color;
    t.alignment = alignment;
    t.wrap = wrap;
    if (UiRect* rect = o.GetComponent<UiRect>()) rect->raycastTarget = false;
    return t;
}

}  // namespace hb::ui
