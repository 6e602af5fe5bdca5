#include "app/SdlAppWindow.h"

#include <SDL.h>

#include <cstdio>

#include "core/GameManager.h"
#include "core/PreferenceKeys.h"
#include "core/SceneNames.h"
#include "engine/Camera.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/base/Version.h"
#include "engine/platform/Platform.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/UiRaycast.h"
#include "persistence/ContentDatabase.h"
#include "persistence/LevelSO.h"
#include "play/LevelBot.h"

namespace hb {

// --- the window ---

std::unique_ptr<SdlAppWindow> SdlAppWindow::Open(const WindowOptions& options) {
    SdlWindow::Options o;
    o.width = options.width;
    o.height = options.height;
    o.fullscreen = options.fullscreen;
    o.software = options.software;
    o.iconSvg = options.iconSvg;
    o.pictureCache = options.pictureCache;
    o.title = "Hexbreach " + std::string(Version());
    std::string error;
    auto window = SdlWindow::Open(o, &error);
    if (!window) {
        Log::Error("no window: " + error);
        return nullptr;
    }
    return std::unique_ptr<SdlAppWindow>(new SdlAppWindow(std::move(window), options));
}

std::filesystem::path SdlAppWindow::PictureCacheFolder() {
    if (!Platform::PageOrigin().empty()) return {};
    return Files::PersistentDataPath() / "pictures";
}

SdlAppWindow::SdlAppWindow(std::unique_ptr<SdlWindow> window, const WindowOptions& options)
    : window_(std::move(window)), options_(options) {}

SdlAppWindow::~SdlAppWindow() {
    const bool fullscreen = window_->IsFullscreen();
    if (options_.rememberFullScreen) Preferences::SetInt(prefs::kFullScreen, fullscreen ? 1 : 0);
    if (options_.rememberSize && !fullscreen) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_->NativeWindow(), &w, &h);
        if (w > 0 && h > 0) {
            Preferences::SetInt(prefs::kWindowWidth, w);
            Preferences::SetInt(prefs::kWindowHeight, h);
        }
    }
}

void SdlAppWindow::Attach(World& world) {
    // An idle screen is left as it is: a frame that would draw what is already shown is
    // neither drawn nor presented (the window redraws when exposed or resized).
    window_->GetSdlRenderer().SetSkipUnchangedFrames(true);
    world.SetRenderer(&window_->GetRenderer());
    ui::InstallUiRaycaster(world);
}

bool SdlAppWindow::PumpEvents(World& world) {
    const bool open = window_->PumpEvents(world.GetInput());
    // The taps of this frame are in the drawable's current size (a resize or rotation may
    // have come in this batch): the camera must map them with it before they are
    // dispatched, not only once the frame is drawn. The UI reads the size as it raycasts.
    if (Camera* camera = Camera::Main(world)) camera->screenSize = window_->DrawableSize();
    return open;
}

int SdlAppWindow::RefreshRate() const {
    return window_->RefreshRate();
}

void SdlAppWindow::Present(World&) {}  // the renderer shows each frame as it draws it

// --- the screenshot ---

ScreenshotWindow::ScreenshotWindow(ScreenshotOptions options) : options_(std::move(options)) {
    renderer_ = std::make_unique<OffscreenRenderer>(options_.width, options_.height);
}

ScreenshotWindow::~ScreenshotWindow() = default;

void ScreenshotWindow::Attach(World& world) {
    world.SetRenderer(renderer_.get());
    ui::InstallUiRaycaster(world);
}

bool ScreenshotWindow::PumpEvents(World& world) {
    if (prepared_) return true;
    prepared_ = true;
    if (!options_.levelId) return true;
    GameManager* game = GameManager::instance.Get();
    const ContentDatabase* content = ContentDatabase::Get();
    LevelSO* level = content ? content->FindLevel(*options_.levelId) : nullptr;
    if (!game || !level) {
        Log::Error("--level: no story level " + std::to_string(*options_.levelId));
        return true;
    }
    game->setCurrentLevel(level);
    game->RecomputeVirusParams();
    world.Scenes().LoadScene(scenes::kLevel);
    return true;
}

void ScreenshotWindow::Present(World& world) {
    ++frames_;
    if (frames_ == 2 && options_.playTurns > 0) LevelBot(world).Play(options_.playTurns);
    if (*options_.written || frames_ < options_.frames) return;
    if (!renderer_->Ok()) {
        std::fprintf(stderr, "hexbreach: the offscreen renderer does not start\n");
        return;
    }
    if (auto error = renderer_->SavePng(options_.file)) {
        std::fprintf(stderr, "hexbreach: %s\n", error->c_str());
        return;
    }
    *options_.written = true;
    std::printf("hexbreach: wrote %s (%dx%d)\n", options_.file.c_str(), options_.width, options_.height);
}

}  // namespace hb
