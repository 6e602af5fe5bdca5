#pragma once
// What the two survival screens share: the level HUD's look over the common builders.

#include <string>

#include "engine/Math.h"
#include "engine/ui/UiBuild.h"
#include "shell/Palette.h"

namespace hb {

class Button;
class Object;
class World;

namespace survival_ui {

using namespace palette;
using namespace ui;  // the builders: Ui, MakeCanvas, Picture, Words
inline constexpr Color kShade{0.02f, 0.04f, 0.08f, 0.86f};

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
