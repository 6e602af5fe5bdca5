// Start-up to the first frame: the game's own run (content, window, sound, the main menu's
// first frame drawn and shown) beside a bare SDL window that shows one cleared frame with
// the same renderer. The clock stops when the first frame has been shown; the teardown is
// not timed. Goal: the game's first frame within 1.5x of the bare window, sound on, for a
// start like every start but the first: its data folder holds what the first start left
// (settings, the saves, the pictures kept by engine/sdl/PictureCache). The first start on a
// new data folder, which rasterises those pictures, is printed beside it, not judged.
// Figures are medians of the iterations.
//
// The goal is judged only on a real display (X11: run it under xvfb-run); on SDL's dummy
// or offscreen drivers a bare window costs next to nothing and the figures are printed
// without a verdict. Exits 1 when the goal is missed.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/SdlAppWindow.h"

namespace hb {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGoal = 1.5;

// Every iteration's seconds, by benchmark: the verdict reads their medians.
std::map<std::string, std::vector<double>>& Seconds() {
    static std::map<std::string, std::vector<double>> seconds;
    return seconds;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

void Record(benchmark::State& state, const char* name, double seconds) {
    state.SetIterationTime(seconds);
    Seconds()[name].push_back(seconds);
}

std::filesystem::path ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hexbreach-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

void BM_BareWindow(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280,
                                              720, SDL_WINDOW_ALLOW_HIGHDPI);
        SDL_Renderer* renderer =
            window ? SDL_CreateRenderer(
                         window, -1,
                         SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE)
                   : nullptr;
        if (window && !renderer)
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (renderer) {
            SDL_SetRenderDrawColor(renderer, 5, 8, 14, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        }
        Record(state, "bare", std::chrono::duration<double>(Clock::now() - start).count());
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (!renderer) {
            state.SkipWithError("no window");
            return;
        }
    }
}

// One run of the game on `data`, ended by its own frame hook once the first frame has been
// shown: the seconds from the start to the first frame shown, or a negative figure when it
// showed none.
double FirstFrameSeconds(const std::filesystem::path& data, bool mute) {
    AppOptions options;
    options.dataDir = data;
    options.mute = mute;
    options.logLevel = "error";
    options.language = "EN";
    int calls = 0;
    Clock::time_point shown;
    options.beforeFrame = [&](World&) {
        if (++calls < 2) return true;
        shown = Clock::now();  // the first frame is drawn and shown
        return false;
    };
    const auto start = Clock::now();
    App(options).Run();
    return calls < 2 ? -1.0 : std::chrono::duration<double>(shown - start).count();
}

void UseTheGamesWindow() {
    App::SetWindowFactory([](const AppOptions&) {
        WindowOptions w;
        w.pictureCache = SdlAppWindow::PictureCacheFolder();
        return std::unique_ptr<AppWindow>(SdlAppWindow::Open(w));
    });
}

// A start like the player's every start but the first: one untimed start first fills the
// data folder, as the first start after installing does.
void BM_GameFirstFrame(benchmark::State& state) {
    const bool mute = state.range(0) == 0;
    const std::filesystem::path data = ScratchFolder();
    UseTheGamesWindow();
    if (FirstFrameSeconds(data, mute) < 0) state.SkipWithError("the game did not show a frame");
    for (auto _ : state) {
        const double seconds = FirstFrameSeconds(data, mute);
        if (seconds < 0) {
            state.SkipWithError("the game did not show a frame");
            break;
        }
        Record(state, mute ? "muted" : "sound", seconds);
    }
    App::SetWindowFactory({});
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

// The first start after installing: every iteration on a new data folder, sound on.
void BM_GameFirstStart(benchmark::State& state) {
    UseTheGamesWindow();
    for (auto _ : state) {
        const std::filesystem::path data = ScratchFolder();
        const double seconds = FirstFrameSeconds(data, false);
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
        if (seconds < 0) {
            state.SkipWithError("the game did not show a frame");
            break;
        }
        Record(state, "first start", seconds);
    }
    App::SetWindowFactory({});
}

BENCHMARK(BM_BareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GameFirstFrame)
    ->ArgName("sound")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_GameFirstStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace hb

int main(int argc, char** argv) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& seconds = hb::Seconds();
    if (!seconds.count("bare") || !seconds.count("sound")) return 0;  // filtered out
    const double bare = hb::Median(seconds.at("bare"));
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool judged = !(driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen"));
    std::printf("medians: bare window %.1f ms", bare * 1e3);
    for (const char* name : {"sound", "muted", "first start"})
        if (seconds.count(name)) {
            const double game = hb::Median(seconds.at(name));
            std::printf(", %s %.1f ms (%.2fx)", name, game * 1e3, game / bare);
        }
    std::printf("\n");
    const double ratio = hb::Median(seconds.at("sound")) / bare;
    std::printf("first frame with sound / bare window: %.2fx (goal <= %.1fx)%s\n", ratio, hb::kGoal,
                judged ? "" : " -- not judged without a display");
    return judged && ratio > hb::kGoal ? 1 : 0;
}
