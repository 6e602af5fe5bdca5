#pragma once
// ShellUi: builders of the shell's screens in the game's terminal look (the palette and
// panels of the level's HUD): canvases, the hex backdrop, translated labels, menu
// buttons and dialog panels. Every label carries a TextLocalizationController over its
// key of content/texts.json, and is filled at once as well, so that a panel shown in
// the middle of a frame never draws an empty caption.

#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "shell/Palette.h"

namespace hb {

class Button;
class Canvas;
class Image;

namespace shellui {

using namespace palette;
using namespace ui;  // the builders: Ui, MakeCanvas, Picture, Words
inline constexpr Color kDim{0.0f, 0.02f, 0.05f, 0.78f};

/// Sorting orders of the shell's canvases.
inline constexpr int kBackdropOrder = -100;
inline constexpr int kScreenOrder = 0;
inline constexpr int kDialogOrder = 40;

/// The full-screen hex backdrop behind a menu.
Canvas& Backdrop(World& world);

/// A Text on `o` showing `key` in the player's language, kept by a TextLocalizationController.
Text& Label(Object& o, std::string_view key, float size, Color color, TextAlignment alignment,
            bool wrap = false);

/// A button in the terminal frame with the translated caption `key`.
Button& MakeButton(World& world, Object& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
                   std::string_view key, float fontSize = 40.0f);

/// The object a button sits on.
Object& ButtonObject(Button& button);

/// MakeButton with the button component `B` on it.
template <class B>
B& MenuButton(World& world, Object& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
              std::string_view key, float fontSize = 40.0f) {
    return ButtonObject(MakeButton(world, parent, name, anchor, position, size, key, fontSize))
        .AddComponent<B>();
}

/// A dialog: a canvas above the screen with a dim layer that catches every tap and a
/// framed panel in the middle, with a title and a body text (each unless its key is empty).
/// Built hidden.
struct DialogParts {
    Object* root = nullptr;   ///< show or hide this
    Object* panel = nullptr;  ///< the framed panel: buttons go here
    Text* body = nullptr;
};
DialogParts Dialog(World& world, const char* name, Vec2 panelSize, std::string_view titleKey,
                   std::string_view bodyKey);

/// A plain Button in a dialog, with the interface click on pointer down.
Button& DialogButton(World& world, Object& panel, const char* name, Vec2 position, std::string_view key,
                     Vec2 size = {340.0f, 92.0f});

}  // namespace shellui
}  // namespace hb
