#pragma once
// Small builders shared by the two survival screens (the level HUD's look).

#include <string>

#include "engine/Math.h"
#include "engine/ui/Text.h"
#include "shell/Palette.h"

namespace hb {

class Button;
class Image;
class Object;
class World;

namespace survival_ui {

using namespace palette;
inline constexpr Color kShade{0.02f, 0.04f, 0.08f, 0.86f};

Object& Ui(World& world, Object* parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size);
Image& Picture(Object& o, const char* sprite, Color color, bool catchesPointer = false, bool keepAspect = true);
Text& Words(Object& o, std::string text, float size, Color color, TextAlignment alignment, bool wrap = false);
/// A framed button with a caption; returns its Button.
Button& CaptionButton(World& world, Object& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                      std::string caption, Color color, float fontSize = 34.0f);
/// A counter chip: icon, label and value. Returns the value's Text object.
Object& Counter(World& world, Object& parent, const char* name, Vec2 position, const char* icon, Color color,
                std::string label);
/// The hex backdrop canvas.
void Backdrop(World& world, const char* name);

}  // namespace survival_ui
}  // namespace hb
