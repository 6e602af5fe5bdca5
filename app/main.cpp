// hexbreach: the game. Reads the command line and hands over to App.

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/SdlAppWindow.h"
#include "app/WindowIcon.h"
#include "core/PreferenceKeys.h"
#include "core/SceneNames.h"
#include "engine/base/Files.h"
#include "engine/base/Preferences.h"
#include "engine/base/Version.h"
#include "engine/platform/Platform.h"
#include "engine/sdl/FontLibrary.h"
#include "play/DeveloperKeys.h"
#include "play/LevelRun.h"
#include "replay/RunRecord.h"
#include "survival/GameServerSettings.h"

// Turns the command line into one run of the game and its exit code. Options are first bound to
// local variables or directly to settings objects, then parsed, then checked and copied into the
// options that App receives. One of three surfaces is chosen: an offscreen picture, no window at
// all, or a real window whose factory reads the stored preferences later. The data folder has to
// be set before the preferences are reloaded, and both come before the server settings that are
// read from them. Exit code 2 means bad input and 3 a picture that was never written; otherwise
// the run's own code is returned.
int main(int argc, char** argv) {
    hb::AppOptions options;
    CLI::App cli{"Hexbreach: break into computer networks as a virus, node by node."};
    cli.set_version_flag("--version", "hexbreach " + std::string(hb::Version()));
    cli.add_flag(
        "--headless", options.headless,
        "Run without a window, at a fixed 1/60 s per frame (default: a window when there is a display; "
        "with none, headless for " +
            std::to_string(hb::kNoDisplayFrames) + " frames)");

    // The option's handle is kept because the number cannot tell "not given" from a given 0.
    // Testing the handle after the parse is true only when the option was on the command line.
    uint64_t frames = 0;
    auto* framesOption = cli.add_option("--frames", frames, "Run N frames, then exit (default: until closed)")
                             ->check(CLI::NonNegativeNumber);
    std::string dataDir, contentDir;
    auto* dataOption = cli.add_option(
        "--data-dir", dataDir, "Folder for save files and preferences (default: the user's data folder)");
    auto* contentOption =
        cli.add_option("--content-dir", contentDir,
                       "Folder of the game's content (levels, dialogs, ...) (default: the installed content)")
            ->check(CLI::ExistingDirectory);
    uint64_t seed = 0;
    auto* seedOption = cli.add_option(
        "--seed", seed, "Seed the random sources (reproducible levels) (default: from the clock)");

    // The accepted names are copied from the scene table, so a scene added there is accepted here
    // too, and any other name fails the parse.
    std::vector<std::string> sceneNames(hb::scenes::kAllScenes.begin(), hb::scenes::kAllScenes.end());
    cli.add_option("--scene", options.scene, "First scene")
        ->check(CLI::IsMember(sceneNames))
        ->capture_default_str();
    cli.add_flag("--mute", options.mute, "No sound or music (default: both on, at the stored volumes)");
    // Survival: the game server (given none, the game plays on its own local server).
    hb::GameServerSettings& server = hb::GameServerSettings::Current();
    // This binds straight to the shared settings object, so the parse itself overwrites the
    // address. The handle's count is what later tells an address given here from the one that was
    // already in the settings.
    auto* serverOption =
        cli.add_option("--server-url", server.serverUrl,
                       "Game server of survival mode (default: the \"serverUrl\" setting, else "
                       "the game's own local server for the data folder, which it starts)");
    bool offline = false;
    cli.add_flag("--offline", offline,
                 "Story only: no survival server requests and no local server started (default: off)");
    bool devKeys = false;
    cli.add_flag(
        "--dev-keys", devKeys,
        "Developer keys of the story: W hacks the core of a level one step, U starts the ending's blackout; "
        "never in survival (default: the \"devKeys\" setting, off)");
    cli.add_option("--log-level", options.logLevel, "Console log level")
        ->check(CLI::IsMember({"trace", "info", "error"}))
        ->capture_default_str();

    // The window.
    hb::WindowOptions window;
    // Both window handles outlive the parse because they decide two things: whether the stored
    // preference is read for this run, and whether the window's state is stored again at its end.
    auto* fullscreenOption =
        cli.add_flag("--fullscreen", window.fullscreen,
                     "Open in full screen (F11 switches) (default: the \"fullScreen\" setting, off)");
    std::string windowSize;
    auto* windowSizeOption =
        cli.add_option("--window-size", windowSize,
                       "Window size WxH (default: the \"windowWidth\"/\"windowHeight\" settings, 1280x720)");
    int fps = 0;
    auto* fpsOption =
        cli.add_option(
               "--fps", fps,
               "Frames a second (default: the \"frameRateCap\" setting, else the display's rate, else 60)")
            ->check(CLI::Range(1, 1000));
    cli.add_flag("--software-renderer", window.software,
                 "Draw in software even where a GPU renderer exists (default: the accelerated renderer)");
    std::string font;
    cli.add_option("--font", font,
                   "Font file for every text (default: a monospace font with Cyrillic, via fontconfig)")
        ->check(CLI::ExistingFile);

    // Screenshots.
    hb::ScreenshotOptions shot;
    // The size keeps its text form until the screenshot branch parses it, so without --screenshot
    // its value is never checked.
    std::string screenshot, size = "1920x1080", lang;
    int level = 0, playTurns = 0;
    auto* shotOption = cli.add_option("--screenshot", screenshot,
                                      "Render offscreen and write a PNG after --frames frames (default 60), "
                                      "then exit (default: no picture)");
    cli.add_option("--size", size, "Screenshot size WxH")->capture_default_str();
    cli.add_option("--lang", lang,
                   "Language of this run only, EN or RU; the stored choice is kept (default: the player's "
                   "choice, else the device's language)")
        ->check(CLI::IsMember({"EN", "RU"}));
    auto* levelOption = cli.add_option(
        "--level", level, "Screenshot: open this story level in the \"Level\" scene (default: none)");
    cli.add_option("--play-turns", playTurns, "Screenshot: the level bot taps this many times first")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();

    // Runs: recorded, and played again (docs/replays.md).
    std::string recordFile, replayFile;
    cli.add_option("--record", recordFile,
                   "Write each level's run record to FILE when the level ends (default: none; the "
                   "\"keepRecentRuns\" setting keeps the last 20 in the data folder)");
    auto* replayOption =
        cli.add_option("--replay", replayFile,
                       "Play the run record FILE again in the window (keys 1, 2, 4, Space, N) instead of "
                       "the menu; the saves are not touched unless --data-dir is given (default: none)")
            ->check(CLI::ExistingFile);
    uint64_t levelSeed = 0;
    auto* levelSeedOption = cli.add_option(
        "--level-seed", levelSeed,
        "Every level of this run grows from this seed (the same network each time) (default: a fresh seed)");

    // Measurements only, kept out of --help (docs/performance.md).
    cli.add_flag("--bench-frame", options.benchFrame,
                 "The frame benchmark's level, the camera nudged every frame, in a fresh data folder, "
                 "silent and offline")
        ->group("");

    // The bound variables hold their defaults until this call, so nothing above may depend on what
    // the user typed. Help and version requests also arrive as a ParseError; cli.exit prints the
    // text and returns 0 for them.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end here with 0; a bad command line exits 2, as the
        // server's and the tool's do.
        const int rc = cli.exit(e);
        return rc == 0 ? 0 : 2;
    }

    // Tests the option and not the number, so --level-seed 0 pins seed 0, while leaving it out
    // keeps fresh seeds.
    if (*levelSeedOption) hb::LevelRun::Settings().pinnedSeed = levelSeed;

    if (!recordFile.empty()) hb::LevelRun::Settings().recordFile = recordFile;
    if (*replayOption) {
        std::string error;
        // Two failures end in the same empty record: a file that cannot be read leaves text empty,
        // and a file that cannot be parsed leaves its reason in error. The message below picks
        // between them by looking at text.
        const std::optional<std::string> text = hb::Files::ReadText(replayFile);
        std::optional<hb::RunRecord> record =
            text ? hb::RunRecordFromText(*text, std::filesystem::path(replayFile).filename().string(), error)
                 : std::nullopt;
        if (!record) {
            std::fprintf(stderr, "hexbreach: %s\n", text ? error.c_str() : "the run record cannot be read");
            return 2;
        }
        if (record->survival) {
            // The window plays story levels again; a raid's network comes from the server's ticket.
            std::fprintf(stderr,
                         "hexbreach: %s is a survival raid; play it again with `hexbreach-tool replay %s`\n",
                         replayFile.c_str(), replayFile.c_str());
            return 2;
        }
        options.replay = std::move(*record);
    }

    // These fields stay unset unless their option was given, so later code can still apply a
    // default of its own. The screenshot, for example, takes 60 frames only when none were asked
    // for.
    if (*framesOption) options.frames = frames;
    if (*dataOption) options.dataDir = dataDir;
    if (*contentOption) options.contentDir = contentDir;
    if (*seedOption) options.seed = seed;
    if (!font.empty()) hb::FontLibrary::SetOverride(font);
    if (!lang.empty()) options.language = lang;
    if (*fpsOption) options.frameRate = fps;
    int windowW = 0, windowH = 0;
    // sscanf returns how many numbers it converted: "1280x720" gives 2 and goes on to the range
    // test, "1280" gives 1 and is refused, and "300x240" converts but fails on the width. Without
    // the option both numbers stay 0 and the window factory does not use them.
    if (*windowSizeOption && (std::sscanf(windowSize.c_str(), "%dx%d", &windowW, &windowH) != 2 ||
                              windowW < 320 || windowH < 240 || windowW > 16384 || windowH > 16384)) {
        std::fprintf(stderr, "hexbreach: --window-size must be WxH, at least 320x240 (got %s)\n",
                     windowSize.c_str());
        return 2;
    }

    // Stays empty unless a temporary folder is made below. A folder named with --data-dir is never
    // put here, which keeps the removal at the end away from the player's own data.
    std::filesystem::path scratch;
    if (options.benchFrame) options.mute = true;
    if ((options.replay || options.benchFrame) && !options.dataDir) {
        // A replay or a measurement never touches the player's saves: a fresh folder, removed after.
        std::string pattern = (std::filesystem::temp_directory_path() / "hexbreach-replay-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's writable buffer,
        // and pattern holds the real folder name afterwards.
        if (mkdtemp(pattern.data())) scratch = pattern;
        options.dataDir = scratch;
    }
    if (*shotOption) {
        int w = 0, h = 0;
        if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192) {
            std::fprintf(stderr, "hexbreach: --size must be WxH, 16 to 8192 each (got %s)\n", size.c_str());
            return 2;
        }
        shot.file = screenshot;
        shot.width = w;
        shot.height = h;
        // The surface and the run share one frame count. With the default, the 60th Present call
        // writes the picture and the run is limited to the same 60 frames.
        shot.frames = options.frames.value_or(60);
        options.frames = shot.frames;
        // A picture needs a surface to draw on, so --headless is overridden here. The surface is
        // offscreen, which is why this branch comes before the display check.
        options.headless = false;
        options.fixedStep = true;  // the same picture on every run
        options.mute = true;
        if (*levelOption) {
            shot.levelId = level;
            // Replaces any --scene. The run starts on the story map, and the screenshot surface's
            // first PumpEvents looks the level up, makes it current and loads the level scene.
            options.scene = std::string(hb::scenes::kStoryModeMap);
        }
        shot.playTurns = playTurns;
        // A replay or benchmark may already have set a temporary folder above; then dataDir is
        // filled and no second one is made.
        if (!options.dataDir) {
            // A screenshot never touches the player's saves: a fresh folder, removed after.
            std::string pattern = (std::filesystem::temp_directory_path() / "hexbreach-shot-XXXXXX").string();
            if (mkdtemp(pattern.data())) scratch = pattern;
            options.dataDir = scratch;
        }
        // The lambda copies shot at this point, so each field must be set before it. The copies
        // still share the written flag through its shared_ptr, which is how the check after the
        // run sees what the surface did.
        hb::App::SetWindowFactory(
            [shot](const hb::AppOptions&) { return std::make_unique<hb::ScreenshotWindow>(shot); });
    } else if (!options.headless && !hb::DisplayAvailable()) {
        std::printf(
            "hexbreach: no display found; running the game headless (set DISPLAY to open the window)\n");
        // Standard output may be buffered when it goes to a pipe or file; flushing makes the
        // notice appear before the run and not at its end.
        std::fflush(stdout);
        options.headless = true;
        // Without a window there is nothing for the player to close, so a run with no --frames
        // gets a limit. A given count is kept.
        if (!options.frames) options.frames = hb::kNoDisplayFrames;
    } else {
        window.iconSvg = hb::WindowIconSvg();
        // The window's settings are read once the data folder is known (inside the run);
        // an option given here wins for this run only.
        const bool fullscreenGiven = fullscreenOption->count() > 0, sizeGiven = windowSizeOption->count() > 0;
        hb::App::SetWindowFactory([window, fullscreenGiven, sizeGiven, windowW,
                                   windowH](const hb::AppOptions&) {
            // The captured options are const inside the lambda, so the stored settings are filled
            // into a copy.
            hb::WindowOptions w = window;
            if (sizeGiven) {
                w.width = windowW;
                w.height = windowH;
            } else {
                // A hand-edited or outdated preference is brought into the range that
                // --window-size accepts: a stored width of 100 becomes 320 and 20000 becomes
                // 16384. With nothing stored, the default width passes through unchanged.
                w.width = std::clamp(hb::Preferences::GetInt(hb::prefs::kWindowWidth, w.width), 320, 16384);
                w.height =
                    std::clamp(hb::Preferences::GetInt(hb::prefs::kWindowHeight, w.height), 240, 16384);
            }
            if (!fullscreenGiven) w.fullscreen = hb::Preferences::GetInt(hb::prefs::kFullScreen, 0) == 1;
            w.pictureCache = hb::SdlAppWindow::PictureCacheFolder();
            // The window's destructor stores only what these two flags allow, so a size given for
            // one run does not replace the remembered one.
            w.rememberSize = !sizeGiven;
            w.rememberFullScreen = !fullscreenGiven;
            return std::unique_ptr<hb::AppWindow>(hb::SdlAppWindow::Open(w));
        });
    }

    // The game server's settings come from the preferences file of the data folder the
    // run uses; an option given here wins for this run.
    if (options.dataDir) hb::Files::SetPersistentDataPath(*options.dataDir);
    // Must follow the change of data folder, because the lookups below are meant to see that
    // folder's preferences.
    hb::Preferences::Reload();
    hb::DeveloperKeys::ChooseForRun(devKeys);
    // In the browser the server that handed out the page is the default one.
    if (const std::string origin = hb::Platform::PageOrigin(); !origin.empty()) server.serverUrl = origin;
    const std::string storedUrl = hb::Preferences::GetString(hb::prefs::kServerUrl, "");
    const bool urlGiven = serverOption->count() > 0 || !storedUrl.empty();
    // The stored address yields to --server-url but replaces whatever default is in place,
    // including the page's origin set above.
    if (serverOption->count() == 0 && !storedUrl.empty()) server.serverUrl = storedUrl;
    server.serverUrl = hb::GameServerSettings::NormalisedUrl(server.serverUrl);
    // 0 stands for "not stored", so a missing, zero or negative value leaves the timeout already
    // in the settings.
    if (int ms = hb::Preferences::GetInt(hb::prefs::kServerConnectTimeoutMs, 0); ms > 0)
        server.connectTimeout = std::chrono::milliseconds(ms);
    if (int ms = hb::Preferences::GetInt(hb::prefs::kServerReadTimeoutMs, 0); ms > 0)
        server.readTimeout = std::chrono::milliseconds(ms);
    if (int ms = hb::Preferences::GetInt(hb::prefs::kServerRequestTimeoutMs, 0); ms > 0)
        server.requestTimeout = std::chrono::milliseconds(ms);
    if (options.benchFrame) offline = true;
    server.offline = offline;
    // Given no address, survival plays on the game's own local server of the data folder,
    // where the game may start programs (not in the browser, whose page's server is the
    // game's).
    server.ownLocalServer = !offline && !urlGiven && hb::Platform::CanStartPrograms();

    // The options are moved away here and must not be read afterwards. The App is a temporary
    // destroyed at the end of this statement, before the folder below is removed.
    int rc = hb::App(std::move(options)).Run();
    // When the renderer does not start or the PNG cannot be saved, Present only prints a message
    // and leaves the flag false. This turns such a run into a failure, while an error code from
    // the run itself is kept.
    if (*shotOption && rc == 0 && !*shot.written) rc = 3;
    if (!scratch.empty()) {
        // With an error_code, a folder that cannot be removed neither throws nor changes the exit
        // code.
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    return rc;
}
