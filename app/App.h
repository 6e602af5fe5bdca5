#pragma once
// App: the hexbreach program once its options are read. It sets up the folders, the
// log, the random sources and the content, builds the World with every scene
// registered, loads the first scene and hands its frames to the main loop.
//
// A window is plugged in through AppWindow (the SDL back end registers a factory);
// without one, or with --headless, the game runs without drawing. Sound plays through
// SDL_mixer when a window is open and the run is not muted; otherwise the null audio
// back end only records what would have played.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "replay/RunRecord.h"

namespace hb {

class World;

struct AppOptions {
    bool headless = false;
    bool fixedStep = false;          ///< step a fixed 1/60 s per frame even with a window (screenshots)
    std::optional<uint64_t> frames;  ///< run this many frames, then exit
    std::optional<std::filesystem::path> dataDir;     ///< persistent data folder
    std::optional<std::filesystem::path> contentDir;  ///< read-only content folder
    std::optional<uint64_t> seed;                     ///< reproducible random draws
    std::string scene = "MainMenu";                   ///< the first scene
    std::string logLevel = "info";                    ///< "trace", "info" or "error"
    bool mute = false;  ///< no sound even with a window (screenshots are always silent)
    /// "EN" or "RU" for this run only; the stored choice is left alone.
    std::optional<std::string> language;
    /// Frames a second a run that keeps real time holds to; unset: the "frameRateCap"
    /// setting, else the display's refresh rate, else 60.
    std::optional<int> frameRate;
    /// Called before each frame's events are pumped; false ends the run. The end-to-end
    /// test drives a real windowed run with it (pushing SDL events, reading scenes).
    std::function<bool(World&)> beforeFrame;
    /// --replay: this run record is played again in the window instead of the first scene.
    std::optional<RunRecord> replay;
    /// --bench-frame: the frame benchmark's level (scenes/FrameBenchLevel.h) instead of the
    /// first scene, stepped 1/60 s a frame with the camera nudged each frame; for measuring
    /// a frame (the web page's, bench/web/frame), not for playing.
    bool benchFrame = false;
};

/// A window (or any presentation surface) that the frame loop drives.
class AppWindow {
public:
    virtual ~AppWindow() = default;
    /// Once, after the world exists and before the first scene is loaded: install the
    /// renderer, the input back end and the UI canvas size.
    virtual void Attach(World& world) = 0;
    /// Before each frame: moves the platform's events into the world's input. False when
    /// the window was closed.
    virtual bool PumpEvents(World& world) = 0;
    /// After each frame: shows what the world drew.
    virtual void Present(World& world) = 0;
    /// The display's refresh rate in frames a second, 0 when unknown.
    virtual int RefreshRate() const { return 0; }
};

/// Makes the window for a run, or nullptr when none can be opened (no display): the
/// game then says so and runs headless.
using AppWindowFactory = std::function<std::unique_ptr<AppWindow>(const AppOptions&)>;

/// Frames a second a real-time run keeps to: the --fps option, else the "frameRateCap"
/// setting, else the display's refresh rate (`displayRate`, 0 when unknown), else 60; at
/// most 1000.
int ChooseFrameRate(const AppOptions& options, int displayRate);

/// True when a window may be asked for: in the browser always; on the desktop when there is
/// a display (DISPLAY or WAYLAND_DISPLAY), or SDL_VIDEODRIVER names the video driver to use. Without either,
/// SDL may still find an offscreen driver and draw into a window nobody sees: the game runs headless instead.
bool DisplayAvailable();

/// Frames a run that found no display lasts when no --frames was given (the game says so).
inline constexpr uint64_t kNoDisplayFrames = 300;

class App {
public:
    explicit App(AppOptions options);
    ~App();

    /// Installs the window back end used by later runs (empty: none).
    static void SetWindowFactory(AppWindowFactory factory);

    /// Runs the game until the frame count is reached, the game asks to quit, the
    /// window closes or the process is interrupted. Returns the process exit code. In
    /// the browser it returns as soon as the game has started: the page runs its frames
    /// (engine/platform/MainLoop.h), and an error before that is still returned.
    int Run();

private:
    AppOptions options_;
};

}  // namespace hb
