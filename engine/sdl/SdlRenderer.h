#pragma once
// SdlRenderer: the window's renderer. The accelerated SDL renderer with vsync where the
// machine has one, SDL's software renderer otherwise (or when asked), drawing the world
// at the window's drawable size (high-DPI screens draw at their full pixel count) and
// showing it at the end of each frame.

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
    bool IsAccelerated() const { return accelerated_; }
    /// SDL's name of the renderer in use ("opengl", "software", ...).
    const std::string& Name() const { return name_; }
    SceneDrawer& Drawer() { return *drawer_; }

private:
    SDL_Window* window_;
    SDL_Renderer* renderer_ = nullptr;
    bool accelerated_ = false;
    std::string name_;
    std::unique_ptr<SpriteLibrary> sprites_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<SceneDrawer> drawer_;
};

}  // namespace hb
