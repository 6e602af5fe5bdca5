#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "core/GameManager.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/audio/AudioBackend.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Platform.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "persistence/ContentDatabase.h"
#include "play/LevelRun.h"
#include "replay/RunVerifier.h"
#include "scenes/FrameBenchLevel.h"
#include "scenes/LevelScene.h"
#include "scenes/ManagerTemplates.h"
#include "scenes/RunReplay.h"
#include "scenes/SceneCatalog.h"
#include "shell/ShellSettings.h"
#include "shell/SoundClipCatalog.h"

namespace hb {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kDefaultFrameRate = 60;
constexpr int kMaxFrameRate = 1000;

volatile std::sig_atomic_t g_interrupted = 0;
extern "C" void OnInterrupt(int) {
    g_interrupted = 1;
}

AppWindowFactory& WindowFactory() {
    static AppWindowFactory factory;
    return factory;
}

LogLevel ParseLogLevel(const std::string& text) {
    if (text == "trace") return LogLevel::Trace;
    if (text == "error") return LogLevel::Error;
    return LogLevel::Info;
}

// SIGINT and SIGTERM end the loop after the current frame, so the managers are torn
// down normally; the previous handlers come back when the run ends.
class InterruptScope {
public:
    InterruptScope() {
        g_interrupted = 0;
        previousInt_ = std::signal(SIGINT, OnInterrupt);
        previousTerm_ = std::signal(SIGTERM, OnInterrupt);
    }
    ~InterruptScope() {
        std::signal(SIGINT, previousInt_);
        std::signal(SIGTERM, previousTerm_);
    }
    InterruptScope(const InterruptScope&) = delete;
    InterruptScope& operator=(const InterruptScope&) = delete;

private:
    void (*previousInt_)(int) = SIG_DFL;
    void (*previousTerm_)(int) = SIG_DFL;
};

using Clock = std::chrono::steady_clock;

// What a run keeps from its start to its end, owned by the main loop's frames. The
// members go in reverse order: the window before the world, and the world (its sound
// sources) before the sound device closes.
struct Running {
    AppOptions options;
    std::unique_ptr<SdlAudioBackend> sound;
    std::optional<ScopedAudioBackend> useSound;
    std::optional<LevelSO> benchLevel;  // the level scene keeps a pointer to it
    World world;
    std::unique_ptr<AppWindow> window;
    std::optional<InterruptScope> interrupts;
    bool fixedStep = false;
    Clock::time_point previous;
    uint64_t frames = 0;
    uint64_t shownLoads = 0;

    /// One frame of the run; false once it should end.
    bool Frame();
    void Finish();
};

}  // namespace

bool DisplayAvailable() {
    // In the browser the page's canvas is the display.
    if (!Platform::PageOrigin().empty()) return true;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

int ChooseFrameRate(const AppOptions& options, int displayRate) {
    int rate = options.frameRate.value_or(0);
    if (rate <= 0) rate = ShellSettings::FrameRateCap();
    if (rate <= 0) rate = displayRate;
    if (rate <= 0) rate = kDefaultFrameRate;
    return std::min(rate, kMaxFrameRate);
}

App::App(AppOptions options) : options_(std::move(options)) {}
App::~App() = default;

void App::SetWindowFactory(AppWindowFactory factory) {
    WindowFactory() = std::move(factory);
}

int App::Run() {
    Log::SetConsoleLevel(ParseLogLevel(options_.logLevel));
    if (options_.dataDir) {
        Files::SetPersistentDataPath(*options_.dataDir);
        Preferences::Reload();
    }
    if (options_.contentDir) Files::SetResourcePath(*options_.contentDir);
    if (options_.seed) Random::Seed(*options_.seed);
    GameManager::SetRunLanguage(options_.language.value_or(""));
    // A save interrupted by a crash or power cut leaves its temporary behind; the saves
    // themselves are whole (old or new), so the leftovers are only clutter.
    if (int stale = Files::RemoveStaleTemporaries(Files::PersistentDataPath()); stale > 0)
        Log::Info("removed " + std::to_string(stale) + " unfinished save temporaries");

    const std::filesystem::path contentDir = Files::ResourcePath();
    std::error_code ec;
    if (!std::filesystem::is_directory(contentDir, ec)) {
        std::fprintf(stderr, "hexbreach: content folder not found: %s (use --content-dir)\n",
                     contentDir.c_str());
        return 1;
    }
    ContentLoadResult content = ContentDatabase::Load(contentDir);
    for (const ContentError& e : content.errors) Log::Error("content: " + e.ToString());
    ContentDatabase::Install(std::move(content.database));

    auto run = std::make_shared<Running>();
    run->options = options_;
    World& world = run->world;
    SceneCatalog::RegisterAll(world);
    if (!world.Scenes().HasScene(options_.scene)) {
        std::fprintf(stderr, "hexbreach: no scene named \"%s\"\n", options_.scene.c_str());
        return 2;
    }

    if (!options_.headless) {
        if (WindowFactory()) run->window = WindowFactory()(options_);
        if (!run->window) {
            std::printf("hexbreach: %s; running headless\n",
                        DisplayAvailable() ? "the window did not open" : "no display found");
            std::fflush(stdout);
        }
    }
    if (run->window) run->window->Attach(world);
    if (run->window && !options_.mute) {
        std::string error;
        run->sound = SdlAudioBackend::Open(SoundClipCatalog::DefaultRecipesFile(), &error);
        if (run->sound)
            run->useSound.emplace(*run->sound);
        else
            Log::Error(error + "; running without sound");
    }

    run->interrupts.emplace();
    Platform::ClearQuitRequest();
    if (options_.replay) {
        // Only on the content it was played on, and only as its upgrades make the virus.
        const ContentDatabase* db = ContentDatabase::Get();
        std::string error;
        if (db == nullptr)
            error = "no content";
        else if (!BuildRunLevel(*options_.replay, *db, LevelRun::ContentDigest(), error) && error.empty())
            error = "the record does not fit this game";
        if (!error.empty()) {
            std::fprintf(stderr, "hexbreach: this run cannot be replayed: %s\n", error.c_str());
            return 2;
        }
        RunReplay::Begin(world, *options_.replay);
    } else if (options_.benchFrame) {
        run->benchLevel = FrameBenchLevel::Make(60);
        if (!run->benchLevel) {
            std::fprintf(stderr, "hexbreach: the content has no level for the frame benchmark\n");
            return 2;
        }
        FrameBenchLevel::Open(world, *run->benchLevel, kFrameSeconds);
        Log::Info("hexbreach: frame benchmark level ready, " +
                  std::to_string(FrameBenchLevel::CountNodes(world)) + " nodes");
    } else {
        world.Scenes().LoadScene(options_.scene);
    }

    // --headless steps a fixed 1/60 s per frame as fast as it can (reproducible runs);
    // otherwise frames take the time they really took, and the main loop holds the
    // frame rate.
    run->fixedStep = options_.headless || options_.fixedStep || options_.benchFrame;
    const int frameRate = ChooseFrameRate(options_, run->window ? run->window->RefreshRate() : 0);
    MainLoop::Frames frames{.frame = [run] { return run->Frame(); }, .finish = [run] { run->Finish(); }};
    if (!run->fixedStep) {
        frames.period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / frameRate));
        Log::Info("hexbreach: " + std::to_string(frameRate) + " frames a second");
    }
    run->previous = Clock::now();
    // On the desktop this returns after the last frame; in the browser at once, the
    // frames owning the run.
    MainLoop::Run(std::move(frames));
    return 0;
}

bool Running::Frame() {
    if (options.frames && frames >= *options.frames) return false;
    const auto frameStart = Clock::now();
    if (options.beforeFrame && !options.beforeFrame(world)) return false;
    if (window && !window->PumpEvents(world)) return false;
    float dt = kFrameSeconds;
    if (!fixedStep) {
        dt = std::chrono::duration<float>(frameStart - previous).count();
        previous = frameStart;
    }
    if (sound) sound->Update();  // the clips synthesised since the frame before
    if (options.benchFrame) FrameBenchLevel::Nudge(world, frames);
    world.Frame(dt);
    if (world.Scenes().SceneLoadCount() != shownLoads) {  // a reload counts too
        shownLoads = world.Scenes().SceneLoadCount();
        Log::Info("hexbreach: scene \"" + world.Scenes().ActiveSceneName() + "\"");
    }
    if (window) window->Present(world);
    ++frames;
    return !g_interrupted && !Platform::QuitRequested();
}

void Running::Finish() {
    Log::Info("hexbreach: " + std::to_string(frames) + " frames, last scene \"" +
              world.Scenes().ActiveSceneName() + "\"");
}

}  // namespace hb
