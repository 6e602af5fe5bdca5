#include "engine/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/sdl/SceneDrawer.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/TextureCache.h"
#include "engine/sdl/X11WindowWatch.h"

namespace hb {

namespace {

// Rasterised once, large enough for a task switcher; the window manager scales it down.
constexpr int kIconPixels = 128;

void SetIconFromSvg(SDL_Window* window, std::string_view svg) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return;
    SDL_Surface* icon = IMG_LoadSizedSVG_RW(rw, kIconPixels, kIconPixels);
    SDL_RWclose(rw);  // IMG_LoadSizedSVG_RW leaves it open
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& options, std::string* error) {
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->system_ = std::make_unique<SdlSystem>(true);
    auto fail = [&](const std::string& what) -> std::unique_ptr<SdlWindow> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    if (!w->system_->Ok()) return fail("SDL video does not start");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_) return fail("no window");
    if (!options.iconSvg.empty()) SetIconFromSvg(w->window_, options.iconSvg);
    SDL_SetWindowMinimumSize(w->window_, 320, 240);
    w->renderer_ = std::make_unique<SdlRenderer>(w->window_, options.software);
    if (!w->renderer_->Ok()) return fail("no renderer");
    if (!options.pictureCache.empty()) w->renderer_->KeepPicturesIn(options.pictureCache);
    // After the renderer: making an OpenGL renderer replaces the window's X11 window.
    w->watch_ = std::make_unique<X11WindowWatch>(w->window_);
    w->input_ = std::make_unique<SdlInput>();
    return w;
}

namespace {
// What a dead display leaves behind, reachable to the end of the process (never freed: freeing
// it would talk to the display).
SdlRenderer* g_abandonedRenderer = nullptr;
}  // namespace

SdlWindow::~SdlWindow() {
    if (watch_ && watch_->ConnectionLost()) {
        // The display is gone: the window, its renderer and SDL's video stay as they are.
        g_abandonedRenderer = renderer_.release();
        system_->AbandonVideo();
        watch_.reset();
        return;
    }
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    watch_.reset();  // the two above make requests on a window that may be gone
}

Renderer& SdlWindow::GetRenderer() {
    return *renderer_;
}

Vec2 SdlWindow::DrawableSize() const {
    return renderer_->ScreenSize();
}

// Gives 0 both when a query fails and when SDL itself reports no rate.
int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

bool SdlWindow::IsFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::ToggleFullscreen() {
    SDL_SetWindowFullscreen(window_, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlWindow::PumpEvents(Input& input) {
    bool open = true;
    SDL_Event e;
    Vec2 size = DrawableSize();
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                // A resize or rotation: the touches after it in this batch are in the new size.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    size = DrawableSize();
                    renderer_->RedrawNextFrame();
                }
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) renderer_->RedrawNextFrame();
                input_->Handle(e, input, size);
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
                input_->Handle(e, input, size);
                break;
            case SDL_SYSWMEVENT:
                watch_->Handle(e);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // The textures went with the device: draw them again.
                renderer_->Drawer().Cache().Clear();
                renderer_->Drawer().ForgetBoard();
                break;
            default:
                input_->Handle(e, input, size);
                break;
        }
    }
    // A window gone under the game (its Xlib errors were dropped) closes like a close request.
    if (watch_->Lost()) open = false;
    return open;
}

}  // namespace hb
