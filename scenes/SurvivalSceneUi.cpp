/*
 * Builds the pieces the survival screens repeat: a captioned button, a counter chip and a backdrop
 * canvas. Each is stacked from Ui objects carrying pictures and words, and the first two return
 * the part that callers go on to wire.
 */
#include "scenes/SurvivalSceneUi.h"

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "survival/SurvivalMapButtons.h"

namespace hb::survival_ui {

// The caption box is 48 narrower than the button, so a 260 wide one leaves 212 for its text.
Button& CaptionButton(World& world, Object& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                      std::string caption, Color color, float fontSize) {
    Object& o = Ui(world, &parent, std::move(name), anchor, position, size);
    Picture(o, "button", color, {.catchesPointer = true});
    auto& button = o.AddComponent<Button>();
    o.AddComponent<ClickSoundOnPress>();
    // Inner margins: a caption keeps clear of the button's bevelled border.
    Words(Ui(world, &o, "Caption", {0.5f, 0.5f}, {}, {size.x - 48.0f, size.y}), std::move(caption), fontSize,
          kInk, TextAlignment::MiddleCenter);
    return button;
}

Object& Counter(World& world, Object& parent, const char* name, Vec2 position, const char* icon, Color color,
                std::string label) {
    // Fixed, so callers that place chips side by side must step by more than 300.
    const Vec2 size{300.0f, 108.0f};
    Object& panel = Ui(world, &parent, name, {1.0f, 0.0f}, position, size);
    Picture(panel, "panel", kWhite);
    Picture(Ui(world, &panel, "Icon", {0.0f, 0.5f}, {58.0f, 0.0f}, {72.0f, 72.0f}), icon, kWhite,
            {.keepAspect = true});
    Words(Ui(world, &panel, "Label", {0.0f, 0.0f}, {196.0f, 28.0f}, {180.0f, 30.0f}), std::move(label), 24.0f,
          kLabel, TextAlignment::MiddleLeft);
    Object& value = Ui(world, &panel, "Value", {0.0f, 1.0f}, {196.0f, -36.0f}, {180.0f, 52.0f});
    Words(value, "0", 44.0f, color, TextAlignment::MiddleLeft);
    return value;
}

void Backdrop(World& world, const char* name) {
    Object& o = world.CreateObject(name);
    // Far below the screens' own canvases at 10, so it stays behind them.
    o.AddComponent<Canvas>().sortingOrder = -100;
    Picture(Ui(world, &o, "Backdrop", {0.5f, 0.5f}, {}, {2600.0f, 1600.0f}), "hexgrid", kWhite);
}

}  // namespace hb::survival_ui
