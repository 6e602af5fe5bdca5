#pragma once
// Canvas: the root of a UI tree, and how its logical units map to screen pixels.
//
// The canvas scales with the screen against a 1920 x 1080 reference, matching width
// and height half and half: scale = 2^lerp(log2(w / 1920), log2(h / 1080), 0.5), so
// scale = sqrt(w / 1920 * h / 1080). The logical canvas is then screen / scale: exactly
// 1920 x 1080 on a 16:9 screen, wider on a phone, taller on a 4:3 tablet. Elements
// anchored to the centre stay centred; those anchored to an edge follow that edge.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace hb {

class Canvas : public Component {
public:
    Canvas();

    /// Every live canvas of every world, in creation order. Cheap: the UI raycast runs it
    /// on each pointer event, and a level holds thousands of objects but a few canvases.
    static std::vector<Canvas*> AllLive();

    Vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;  ///< 0: follow the width only, 1: the height only
    /// Canvases with a higher order are drawn above (and hit before) lower ones;
    /// equal orders go by creation.
    int sortingOrder = 0;

    /// The screen (window) size in pixels; the renderer or the main loop keeps it current.
    void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }
    Vec2 ScreenSize() const { return screenSize_; }

    /// Screen pixels per canvas unit.
    float ScaleFactor() const;
    /// The logical canvas size (screen size / scale factor).
    Vec2 CanvasSize() const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    Vec2 ScreenToCanvas(Vec2 screenPoint) const;

private:
    Vec2 screenSize_{1920.0f, 1080.0f};
};

}  // namespace hb
