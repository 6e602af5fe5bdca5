#pragma once
// The app's two presentation surfaces on the SDL back end:
//   SdlAppWindow      the game's window (resizable, F11 full screen, mouse and touch);
//   ScreenshotWindow  no window: draws offscreen and writes one PNG after N frames
//                     (--screenshot), optionally after the level bot played some taps.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/App.h"

namespace hb {

class OffscreenRenderer;
class SdlWindow;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool software = false;
    std::string_view iconSvg;  ///< the window's icon (SVG text); empty: none
    /// At the end of the run, store the window's size ("windowWidth"/"windowHeight") and
    /// whether it is in full screen ("fullScreen") for the next run. Off for what an
    /// option set for this run only.
    bool rememberSize = false;
    bool rememberFullScreen = false;
    /// Where the large pictures rasterised for the window are kept for the next run's start
    /// (engine/sdl/PictureCache.h); empty: rasterised afresh by every run.
    std::filesystem::path pictureCache;
};

class SdlAppWindow final : public AppWindow {
public:
    /// Opens the window, or returns nullptr (logged) when there is no display.
    static std::unique_ptr<SdlAppWindow> Open(const WindowOptions& options);
    /// The data folder's picture cache on the desktop; none in the browser, whose data
    /// folder is copied to the page's storage with every save.
    static std::filesystem::path PictureCacheFolder();
    ~SdlAppWindow() override;
    void Attach(World& world) override;
    bool PumpEvents(World& world) override;
    void Present(World& world) override;
    int RefreshRate() const override;
    SdlWindow& Window() { return *window_; }

private:
    SdlAppWindow(std::unique_ptr<SdlWindow> window, const WindowOptions& options);
    std::unique_ptr<SdlWindow> window_;
    WindowOptions options_;
};

struct ScreenshotOptions {
    std::filesystem::path file;
    int width = 1920;
    int height = 1080;
    uint64_t frames = 60;        ///< the picture is taken after this many frames
    std::optional<int> levelId;  ///< story level to open (the "Level" scene)
    int playTurns = 0;           ///< taps the level bot makes before the picture
    std::shared_ptr<bool> written = std::make_shared<bool>(false);  ///< set once the file is written
};

class ScreenshotWindow final : public AppWindow {
public:
    explicit ScreenshotWindow(ScreenshotOptions options);
    ~ScreenshotWindow() override;
    void Attach(World& world) override;
    bool PumpEvents(World& world) override;
    void Present(World& world) override;

private:
    ScreenshotOptions options_;
    std::unique_ptr<OffscreenRenderer> renderer_;
    uint64_t frames_ = 0;
    bool prepared_ = false;
};

}  // namespace hb
