// Start-up to the first frame: the game's own run (content, window, sound, the main menu's
// first frame drawn and shown) beside a bare SDL window that shows one cleared frame with
// the same renderer. The clock stops when the first frame has been shown; the teardown is
// not timed. Goal: the game's first frame within 1.5x of the bare window, sound on.
//
// The goal is judged only on a real display (X11: run it under xvfb-run); on SDL's dummy
// or offscreen drivers a bare window costs next to nothing and the figures are printed
// without a verdict. Exits 1 when the goal is missed.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/SdlAppWindow.h"

namespace hb {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGoal = 1.5;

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
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (!renderer) {
            state.SkipWithError("no window");
            return;
        }
    }
}

// The game's run, ended by its own frame hook once the first frame has been shown.
void BM_GameFirstFrame(benchmark::State& state) {
    const bool mute = state.range(0) == 0;
    const std::filesystem::path data = ScratchFolder();
    App::SetWindowFactory([](const AppOptions&) {
        WindowOptions w;
        return std::unique_ptr<AppWindow>(SdlAppWindow::Open(w));
    });
    for (auto _ : state) {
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
        if (calls < 2) {
            state.SkipWithError("the game did not show a frame");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    }
    App::SetWindowFactory({});
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

BENCHMARK(BM_BareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GameFirstFrame)
    ->ArgName("sound")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Keeps every run's real time per iteration, by name, beside the console's table.
class Collect : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred) seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace
}  // namespace hb

int main(int argc, char** argv) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    hb::Collect report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    const auto bare = report.seconds.find("BM_BareWindow/iterations:5/manual_time");
    const auto game = report.seconds.find("BM_GameFirstFrame/sound:1/iterations:5/manual_time");
    if (bare == report.seconds.end() || game == report.seconds.end()) return 0;  // filtered out
    const double ratio = game->second / bare->second;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool judged = !(driver && (std::string(driver) == "dummy" || std::string(driver) == "offscreen"));
    std::printf("first frame with sound / bare window: %.2fx (goal <= %.1fx)%s\n", ratio, hb::kGoal,
                judged ? "" : " -- not judged without a display");
    return judged && ratio > hb::kGoal ? 1 : 0;
}
