/*
 * Assembles one chip from a panel, an icon and two texts, and returns the panel and the value so
 * that the caller can attach whatever keeps the value current.
 */
#include "scenes/StatChip.h"

#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "shell/Palette.h"
#include "shell/ShellUi.h"

namespace hb {

using namespace palette;
using namespace ui;

StatChipParts StatChip(World& world, Object& parent, const char* name, Spot spot, const char* icon,
                       Color color, std::string_view labelKey, float labelSize) {
    const Vec2 size = spot.size;
    Object& panel = Ui(world, &parent, name, spot);
    Picture(panel, "panel", kWhite);
    const float iconSide = Inside(size, {18.0f, 15.0f}).y;
    Run row = Run::Row(at::kLeft, {18.0f, 0.0f}, 12.0f);
    Picture(Ui(world, &panel, "Icon", row.Next({iconSide, iconSide})), icon, kWhite, {.keepAspect = true});
    // Rest and Reached count from the icon that Next has just placed, so they are read after it:
    // in a chip 100 high the icon is 70 and the texts start at 18 + 70 + 12 = 100.
    const Vec2 label{row.Rest(size.x), 30.0f};
    const Vec2 value{row.Rest(size.x), 52.0f};
    shellui::Label(Ui(world, &panel, "Label", Pin(at::kTopLeft, label, {row.Reached(), 11.0f})), labelKey,
                   labelSize, kLabel, TextAlignment::MiddleLeft);
    Text& valueText = Words(Ui(world, &panel, "Value", Pin(at::kBottomLeft, value, {row.Reached(), 8.0f})),
                            "0", 46.0f, color, TextAlignment::MiddleLeft);
    return {panel, valueText};
}

}  // namespace hb
