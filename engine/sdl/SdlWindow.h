#pragma once
// SdlWindow: the game's window. Resizable, high-DPI aware (it draws at the screen's full
// pixel count), F11 switches between a window and full screen. It owns the window's
// renderer and turns SDL's events into the world's input.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Math.h"

struct SDL_Window;

namespace hb {

class Input;
class Renderer;
class SdlInput;
class SdlRenderer;
class SdlSystem;
class X11WindowWatch;

class SdlWindow {
public:
    struct Options {
        std::string title = "Hexbreach";
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool software = false;  ///< skip the accelerated renderer
        /// The window's icon as SVG text (the window manager's _NET_WM_ICON on X11);
        /// empty: none. Only read while the window opens.
        std::string_view iconSvg;
        /// Where large rasterised pictures are kept between runs (PictureCache); empty: none.
        std::filesystem::path pictureCache;
    };

    /// Opens the window, or returns nullptr with `error` set (no display, no renderer).
    static std::unique_ptr<SdlWindow> Open(const Options& options, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    Renderer& GetRenderer();
    SdlRenderer& GetSdlRenderer() { return *renderer_; }
    /// Moves pending events into `input`; F11 toggles full screen. False once the window
    /// was closed: by a close request, or by going away under the game (destroyed by
    /// another program, or the display's connection lost), which is answered the same way.
    bool PumpEvents(Input& input);
    void ToggleFullscreen();
    bool IsFullscreen() const;
    /// The drawable size in pixels (larger than the window's size on high-DPI screens).
    Vec2 DrawableSize() const;
    /// The refresh rate of the display the window is on, 0 when unknown.
    int RefreshRate() const;
    /// SDL's window (tests resize it; the game itself never needs it).
    SDL_Window* NativeWindow() const { return window_; }

private:
    SdlWindow() = default;
    std::unique_ptr<SdlSystem> system_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<X11WindowWatch> watch_;  ///< outlives the window's destruction, not the system
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlInput> input_;
};

}  // namespace hb
