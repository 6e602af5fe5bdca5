#pragma once
// SliderArt: the game's look of a Slider, in the terminal style of the HUD. A dark well
// with a rim in the fill's colour; inside it, for a range of 1 to 40 whole points that
// leaves each cell at least 8 pixels, one lit cell per point (a block meter), else one
// bar as long as the value. The fill's colour is the Image on the same object, or cyan.
//
// Engine-internal: only engine/sdl uses it.

#include "engine/Math.h"

namespace hb {

class Image;
class QuadPainter;
class Slider;
struct ScreenQuad;

class SliderArt {
public:
    static void Paint(QuadPainter& painter, const Slider& s, const Image* look, const ScreenQuad& q,
                      Color tint);
};

}  // namespace hb
