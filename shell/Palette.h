#pragma once
// The game's terminal palette, the colours of the level's HUD that every screen around
// the level shares. A screen's own shades (a dim layer, a locked card) stay with it.

#include "engine/Math.h"

namespace hb::palette {

inline constexpr Color kCyan{0.13f, 0.9f, 1.0f, 1.0f};     ///< frames, titles, what can be pressed
inline constexpr Color kInk{0.91f, 0.98f, 1.0f, 1.0f};     ///< body text
inline constexpr Color kLabel{0.5f, 0.66f, 0.8f, 1.0f};    ///< captions
inline constexpr Color kGreen{0.24f, 1.0f, 0.6f, 1.0f};    ///< health, owned, success
inline constexpr Color kAmber{1.0f, 0.76f, 0.24f, 1.0f};   ///< currency
inline constexpr Color kYellow{1.0f, 0.82f, 0.24f, 1.0f};  ///< power
inline constexpr Color kViolet{0.78f, 0.49f, 1.0f, 1.0f};  ///< complexity, evidence
inline constexpr Color kRed{1.0f, 0.23f, 0.36f, 1.0f};     ///< danger, a refusal
inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace hb::palette
