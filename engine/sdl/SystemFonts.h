#pragma once
// Where the device keeps the game's typeface: the file of a monospace font that covers
// Latin and Russian, regular or bold. On the desktop fontconfig is asked (JetBrains
// Mono, then DejaVu Sans Mono, then any monospace font with Cyrillic); in the browser
// the font is one the page preloaded (engine/web/WebSystemFonts.cpp).
//
// Engine-internal: FontLibrary asks it when neither --font nor HEXBREACH_FONT names a file.

#include <string>

namespace hb::SystemFonts {

/// The font file, or empty when the device has none.
std::string Find(bool bold);

}  // namespace hb::SystemFonts
