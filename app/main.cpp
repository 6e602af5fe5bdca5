// hexbreach: the game. Reads the command line and hands over to App.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "core/SceneNames.h"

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
    cli.add_option("--log-level", options.logLevel, "Console log level")
        ->check(CLI::IsMember({"trace", "info", "error"}))
        ->capture_default_str();

    CLI11_PARSE(cli, argc, argv);

    if (*framesOption) options.frames = frames;
    if (*dataOption) options.dataDir = dataDir;
    if (*contentOption) options.contentDir = contentDir;
    if (*seedOption) options.seed = seed;
    return hb::App(std::move(options)).Run();
}
