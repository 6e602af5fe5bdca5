#pragma once
// NullRenderer: draws nothing, counts frames. Headless runs and tests.

#include <cstdint>

#include "engine/render/Renderer.h"

namespace hb {

class NullRenderer final : public Renderer {
public:
    explicit NullRenderer(Vec2 screenSize = {1920.0f, 1080.0f}) : screenSize_(screenSize) {}

    void Render(World&) override { ++frames_; }
    Vec2 ScreenSize() const override { return screenSize_; }
    void SetScreenSize(Vec2 size) { screenSize_ = size; }
    /// Frames rendered so far.
    uint64_t FrameCount() const { return frames_; }

private:
    Vec2 screenSize_;
    uint64_t frames_ = 0;
};

}  // namespace hb
