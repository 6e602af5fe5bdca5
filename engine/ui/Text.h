#pragma once
// Text: a UTF-8 string (Cyrillic included) drawn in the game's font inside its UiRect.

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace hb {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Component {
public:
    std::string text;
    float fontSize = 36.0f;  ///< canvas units
    Color color;
    TextAlignment alignment = TextAlignment::UpperLeft;
    /// Lines are broken at spaces to fit the rect's width; otherwise only at '\n'.
    bool wrap = true;
};

}  // namespace hb
