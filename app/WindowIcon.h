#pragma once
// The game's icon (packaging/hexbreach.svg, the same picture as the desktop entry's),
// compiled into the program so the window has it wherever the game runs from.

#include <string_view>

namespace hb {

/// The icon's SVG text.
std::string_view WindowIconSvg();

}  // namespace hb
