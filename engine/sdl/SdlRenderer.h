#pragma once
// SdlRenderer: the window's renderer. The accelerated SDL renderer with vsync where the
// machine has one, SDL's software renderer otherwise (or when asked), drawing the world
// at the window's drawable size (high-DPI screens draw at their full pixel count) and
// showing it at the end of each frame.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace hb {

class FontLibrary;
class SceneDrawer;
class SpriteLibrary;

class SdlRenderer final : public Renderer {
public:
    SdlRenderer(SDL_Window* window, bool preferSoftware);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    bool Ok() const { return drawer_ != nullptr; }
    /// Draws and shows one frame.
    void Render(World& world) override;
    /// The drawable size in pixels.
    Vec2 ScreenSize() const override;
    SceneDrawer& Drawer() { return *drawer_; }
    /// Large pictures are kept in `folder` for the next run and read back from it.
    void KeepPicturesIn(const std::filesystem::path& folder);

    /// Idle screens: when on, a frame whose draw list equals the one before is neither
    /// drawn nor shown again (the window keeps the picture) and Render waits out the
    /// rest of the display's refresh instead, as showing it would have. Off by default.
    void SetSkipUnchangedFrames(bool on) { skipUnchanged_ = on; }
    /// Frames left as they were (since the renderer was made).
    uint64_t SkippedFrames() const { return skipped_; }
    /// Draws the next frame even when it is unchanged (the window was uncovered, resized).
    void RedrawNextFrame() { redraw_ = true; }

private:
    SDL_Window* window_;
    SDL_Renderer* renderer_ = nullptr;
    std::string name_;
    std::unique_ptr<SpriteLibrary> sprites_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<SceneDrawer> drawer_;
    bool software_ = false;  // SDL's software renderer, on the window's surface
    bool skipUnchanged_ = false;
    bool redraw_ = true;
    uint64_t skipped_ = 0;
    uint64_t lastShown_ = 0;  // SDL_GetTicks64 when a frame was last shown
};

}  // namespace hb
