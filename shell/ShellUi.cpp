/*
 * Builds the shell's widgets by nesting small builders: a button is a picture with a label on it,
 * and a dialog is a canvas holding a blocker, a panel and its labels. Each builder hangs its
 * objects under the parent it is given or under a canvas it makes, and returns what the caller
 * needs for wiring. Captions pass through Label, which fills the text and attaches the component
 * for its translation.
 */
#include "shell/ShellUi.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "shell/ButtonBehaviour.h"
#include "shell/InterfaceTexts.h"
#include "shell/TextLocalizationController.h"

namespace hb::shellui {

Canvas& Backdrop(World& world) {
    Canvas& canvas = MakeCanvas(world, "Backdrop", kBackdropOrder);
    Picture(Ui(world, &canvas.GetObject(), "HexGrid", {0.5f, 0.5f}, {}, {2600.0f, 1600.0f}), "hexgrid",
            kWhite);
    // Made after the grid so that it lies over it and darkens it.
    Picture(Ui(world, &canvas.GetObject(), "Vignette", {0.5f, 0.5f}, {}, {2600.0f, 1600.0f}), "vignette",
            Color{0.0f, 0.0f, 0.0f, 0.8f});
    return canvas;
}

Text& Label(Object& o, std::string_view key, float size, Color color, TextAlignment alignment, bool wrap) {
    Text& t = Words(o, InterfaceTexts::Say(key), size, color, alignment, wrap);
    o.AddComponent<TextLocalizationController>().localization = InterfaceTexts::Find(key);
    return t;
}

// The caption is centred and 48 units narrower than the button, 24 on each side: a button 340 wide
// leaves it 292.
Button& MakeButton(World& world, Object& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
                   std::string_view key, float fontSize) {
    Object& o = Ui(world, &parent, name, anchor, position, size);
    Picture(o, "button", kWhite, {.catchesPointer = true});
    Button& button = o.AddComponent<Button>();
    // Inner margins: a caption keeps clear of the button's bevelled border.
    Label(Ui(world, &o, "Caption", {0.5f, 0.5f}, {}, {size.x - 48.0f, size.y}), key, fontSize, kInk,
          TextAlignment::MiddleCenter);
    return button;
}

// Defined here because the header only forward-declares Button, while its MenuButton template
// needs the button's object.
Object& ButtonObject(Button& button) {
    return button.GetObject();
}

DialogParts Dialog(World& world, const char* name, Vec2 panelSize, std::string_view titleKey,
                   std::string_view bodyKey) {
    DialogParts parts;
    Canvas& canvas = MakeCanvas(world, name, kDialogOrder);
    Object& root = canvas.GetObject();
    // The dim layer catches every tap so that nothing under the dialog reacts.
    Picture(Ui(world, &root, "Blocker", {0.5f, 0.5f}, {}, {6000.0f, 6000.0f}), nullptr, kDim,
            {.catchesPointer = true});
    Object& panel = Ui(world, &root, "Panel", {0.5f, 0.5f}, {}, panelSize);
    Picture(panel, "panel", kWhite, {.catchesPointer = true});
    // The fill stays 6 units inside the panel on each side, so a panel 900 wide gets a fill of
    // 888.
    Picture(Ui(world, &panel, "Fill", {0.5f, 0.5f}, {}, {panelSize.x - 12.0f, panelSize.y - 12.0f}), nullptr,
            Color{0.01f, 0.04f, 0.08f, 0.92f});
    // The frame again over the fill, so that its cut corners stay sharp.
    Picture(Ui(world, &panel, "Frame", {0.5f, 0.5f}, {}, panelSize), "panel", kWhite);
    if (!titleKey.empty())
        Label(Ui(world, &panel, "Title", {0.5f, 0.0f}, {0.0f, 70.0f}, {panelSize.x - 80.0f, 70.0f}), titleKey,
              52.0f, kCyan, TextAlignment::MiddleCenter);
    // Centred at 210 and 180 tall, the body spans 120 to 300 and clears the title, which ends at
    // 105. With an empty key parts.body stays null, so a caller must check it before writing to
    // it.
    if (!bodyKey.empty()) {
        parts.body = &Label(
            Ui(world, &panel, "Body", {0.5f, 0.0f}, {0.0f, 120.0f + 90.0f}, {panelSize.x - 120.0f, 180.0f}),
            bodyKey, 34.0f, kInk, TextAlignment::UpperCenter, true);
    }
    root.SetActive(false);
    parts.root = &root;
    parts.panel = &panel;
    return parts;
}

Button& DialogButton(World& world, Object& panel, const char* name, Vec2 position, std::string_view key,
                     Vec2 size) {
    // Anchored to the opposite edge of the panel from the title and body (y 1 instead of 0), so
    // positions are measured from there whatever the panel's height.
    Button& button = MakeButton(world, panel, name, {0.5f, 1.0f}, position, size, key, 38.0f);
    ButtonBehaviour::AddClickSound(button);
    return button;
}

}  // namespace hb::shellui
