#pragma once
// TextLayout: where a Text goes in its box. The font size scales with the canvas (or the
// world zoom); a text drawn under 5 pixels is left out. Lines break at spaces to the
// box's width only when the text has somewhere to break (a lone figure never splits).
// World texts, and texts of 40 units or more, are bold; world texts get a dark rim. The
// rendered block sits in the box by the text's alignment, on whole pixels.
//
// Engine-internal: only engine/sdl uses it.

#include "engine/Math.h"
#include "engine/sdl/DrawList.h"
#include "engine/sdl/ScreenQuad.h"
#include "engine/sdl/TextureCache.h"

namespace hb {

class Text;

class TextLayout {
public:
    /// How the text is to be rendered; `pixelSize` 0 when it is not drawn at all.
    struct Request {
        int pixelSize = 0;
        bool bold = false;
        int wrapWidth = 0;
        TextureCache::Align align = TextureCache::Align::Left;
        bool outline = false;
    };
    static Request Plan(const Text& t, const ScreenQuad& q, float textScale, bool world);
    /// The place of a rendered block `w` x `h` in the quad's bounds, by the alignment.
    static FloatRect Place(const Text& t, const ScreenQuad& q, int w, int h);
    /// Appends the text's copy to `list`; counts it in `texts`.
    static void Paint(DrawList& list, TextureCache& cache, int& texts, const Text& t, const ScreenQuad& q,
                      float textScale, bool world, Color tint);
};

}  // namespace hb
