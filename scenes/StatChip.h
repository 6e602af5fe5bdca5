#pragma once
// StatChip: the panel that shows one quantity of the virus or the currency, in the level's
// HUD and on the upgrades screen alike:
//
//   [icon | LABEL  ]
//   [     | value  ]
//
// The icon fills the panel's height less 15 above and below, 18 in from the left; the
// label and the value take the rest, 12 right of the icon, the label at the top, the value
// at the foot.

#include <string_view>

#include "engine/Math.h"
#include "engine/ui/Layout.h"

namespace hb {

class Object;
class Text;
class World;

struct StatChipParts {
    Object& panel;
    Text& value;  ///< "0" until its display component writes it
};

/// A chip `name` at `spot` (its place and size) under `parent`: `icon`, the interface text
/// `labelKey` at `labelSize`, and the value in `color`.
StatChipParts StatChip(World& world, Object& parent, const char* name, ui::Spot spot, const char* icon,
                       Color color, std::string_view labelKey, float labelSize);

}  // namespace hb
