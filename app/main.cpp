// hexbreach: the game. Reads the command line and hands over to App.

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/SdlAppWindow.h"
#include "core/SceneNames.h"
#include "engine/sdl/FontLibrary.h"

int main(int argc, char** argv) {
    hb::AppOptions options;
    CLI::App cli{"Hexbreach: break into computer networks as a virus, node by node."};
    cli.add_flag("--headless", options.headless, "Run without a window, at a fixed 1/60 s per frame");

    uint64_t frames = 0;
    auto* framesOption = cli.add_option("--frames", frames, "Run N frames, then exit")->check(CLI::NonNegativeNumber);
    std::string dataDir, contentDir;
    auto* dataOption = cli.add_option("--data-dir", dataDir, "Folder for save files and preferences");
    auto* contentOption = cli.add_option("--content-dir", contentDir, "Folder of the game's content (levels, dialogs, ...)")
                              ->check(CLI::ExistingDirectory);
    uint64_t seed = 0;
    auto* seedOption = cli.add_option("--seed", seed, "Seed the random sources (reproducible levels)");

    std::vector<std::string> sceneNames(hb::scenes::kAllScenes.begin(), hb::scenes::kAllScenes.end());
    cli.add_option("--scene", options.scene, "First scene")->check(CLI::IsMember(sceneNames))->capture_default_str();
    cli.add_flag("--mute", options.mute, "No sound or music");
    cli.add_option("--log-level", options.logLevel, "Console log level")
        ->check(CLI::IsMember({"trace", "info", "error"}))
        ->capture_default_str();

    // The window.
    hb::WindowOptions window;
    cli.add_flag("--fullscreen", window.fullscreen, "Open in full screen (F11 switches)");
    cli.add_flag("--software-renderer", window.software, "Draw in software even where a GPU renderer exists");
    std::string font;
    cli.add_option("--font", font, "Font file for every text (default: a monospace font with Cyrillic, via fontconfig)")
        ->check(CLI::ExistingFile);

    // Screenshots.
    hb::ScreenshotOptions shot;
    std::string screenshot, size = "1920x1080", lang;
    int level = 0, playTurns = 0;
    auto* shotOption = cli.add_option("--screenshot", screenshot,
                                      "Render offscreen and write a PNG after --frames frames (default 60), then exit");
    cli.add_option("--size", size, "Screenshot size WxH")->capture_default_str();
    cli.add_option("--lang", lang, "Language of the run: EN or RU")->check(CLI::IsMember({"EN", "RU"}));
    auto* levelOption = cli.add_option("--level", level, "Screenshot: open this story level in the \"Level\" scene");
    cli.add_option("--play-turns", playTurns, "Screenshot: the level bot taps this many times first")
        ->check(CLI::NonNegativeNumber);

    CLI11_PARSE(cli, argc, argv);

    if (*framesOption) options.frames = frames;
    if (*dataOption) options.dataDir = dataDir;
    if (*contentOption) options.contentDir = contentDir;
    if (*seedOption) options.seed = seed;
    if (!font.empty()) hb::FontLibrary::SetOverride(font);

    std::filesystem::path scratch;
    if (*shotOption) {
        int w = 0, h = 0;
        if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192) {
            std::fprintf(stderr, "hexbreach: --size must be WxH, 16 to 8192 each (got %s)\n", size.c_str());
            return 2;
        }
        shot.file = screenshot;
        shot.width = w;
        shot.height = h;
        shot.frames = options.frames.value_or(60);
        options.frames = shot.frames;
        options.headless = false;
        options.fixedStep = true;  // the same picture on every run
        options.mute = true;
        if (!lang.empty()) shot.language = lang;
        if (*levelOption) {
            shot.levelId = level;
            options.scene = std::string(hb::scenes::kStoryModeMap);
        }
        shot.playTurns = playTurns;
        if (!options.dataDir) {
            // A screenshot never touches the player's saves: a fresh folder, removed after.
            std::string pattern = (std::filesystem::temp_directory_path() / "hexbreach-shot-XXXXXX").string();
            if (mkdtemp(pattern.data())) scratch = pattern;
            options.dataDir = scratch;
        }
        hb::App::SetWindowFactory([shot](const hb::AppOptions&) { return std::make_unique<hb::ScreenshotWindow>(shot); });
    } else {
        if (!lang.empty()) window.language = lang;
        hb::App::SetWindowFactory([window](const hb::AppOptions&) { return hb::SdlAppWindow::Open(window); });
    }

    int rc = hb::App(std::move(options)).Run();
    if (*shotOption && rc == 0 && !*shot.written) rc = 3;
    if (!scratch.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    return rc;
}
