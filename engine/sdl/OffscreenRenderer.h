#pragma once
// OffscreenRenderer: draws the world into a software surface of a fixed size, with no
// window and no display, and writes it out as PNG. Screenshots, tests and benchmarks.
// Output is identical on every machine (SDL's software renderer).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Renderer.h"

namespace hb {

class SceneDrawer;
struct DrawList;

class OffscreenRenderer final : public Renderer {
public:
    /// A `width` x `height` surface. Check Ok(): SDL, SDL_ttf or the surface may fail.
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer() override;
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool Ok() const;
    void Render(World& world) override;
    Vec2 ScreenSize() const override;

    /// Writes the last frame; an error text, or nullopt when written.
    std::optional<std::string> SavePng(const std::filesystem::path& file) const;
    /// The last frame's pixel at (x, y) as 0xAARRGGBB (0 outside the surface).
    uint32_t Pixel(int x, int y) const;
    SceneDrawer& Drawer();
    /// Benchmarks: issues a draw list this renderer's drawer built (a copy of
    /// Drawer().LastList()) again, straight to SDL, and waits for it to be drawn.
    bool Submit(const DrawList& list);

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace hb
