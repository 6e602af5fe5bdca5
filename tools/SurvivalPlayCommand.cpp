// hexbreach-tool play --survival: bots play survival mode against a game server through
// the game's own screens and client, and the tool prints what the server made of it.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "persistence/ContentDatabase.h"
#include "scenes/ManagerTemplates.h"
#include "scenes/SurvivalBot.h"
#include "survival/GameServerSettings.h"
#include "tools/ArgReader.h"

namespace hb::tool {

namespace fs = std::filesystem;

// Plays survival mode with a row of bots and prints one result line per player, then the server's
// top ten. Arguments are read first, then the shared server settings and content are put in place,
// since they are process-wide and set once before the first bot starts. The bots run one after
// another, so a later one meets what the earlier ones left on the server. The exit code is 2 for
// bad arguments, 1 when content is missing or a bot reported an error, and 0 otherwise.
int RunSurvivalPlay(const std::vector<std::string>& args) {
    std::string url;
    std::string dataDir;
    int players = 2, games = 3;
    unsigned long long seed = 1;
    ArgReader r(args);
    while (r.Next()) {
        if (r.Is("--survival")) continue;
        if (r.Is("--server-url")) {
            // When the reader yields no value, the variable keeps its default; the check of
            // Error() after the loop decides whether the run goes on.
            if (auto v = r.Value()) url = *v;
        } else if (r.Is("--players")) {
            if (auto v = r.Number(1, 1000)) players = static_cast<int>(*v);
        } else if (r.Is("--games")) {
            if (auto v = r.Number(0, 100000)) games = static_cast<int>(*v);
        } else if (r.Is("--data-dir")) {
            if (auto v = r.Value()) dataDir = *v;
        } else if (r.Is("--seed")) {
            if (auto v = r.Number(0, 1LL << 62)) seed = static_cast<unsigned long long>(*v);
        } else if (r.Is("--help") || r.Is("-h")) {
            std::printf(
                "hexbreach-tool play --survival --server-url URL [--players N] [--games N] [--data-dir DIR] "
                "[--seed S]\n"
                "  Registers N players (or reuses those of DIR/player<i>), buys survival abilities, raids "
                "corporate\n"
                "  networks and other players' hideouts, and prints per player raids won and lost, vault, "
                "fame,\n"
                "  evidence, then the server's top ten.\n");
            return 0;
        } else {
            r.FailUnknown();
        }
    }
    if (!r.Error().empty()) {
        std::fprintf(stderr, "play --survival: %s\n", r.Error().c_str());
        return 2;
    }
    if (url.empty()) {
        std::fprintf(stderr, "play --survival: --server-url URL is required\n");
        return 2;
    }
    Log::SetConsoleLevel(LogLevel::Error);
    GameServerSettings& settings = GameServerSettings::Current();
    // settings is a reference to the current settings object, so this assignment changes the
    // shared one and not a local copy.
    settings.serverUrl = GameServerSettings::NormalisedUrl(url);

    // Without --data-dir the process id is part of the folder name, so runs going on at the same
    // time don't share player folders.
    fs::path root = dataDir.empty()
                        ? fs::temp_directory_path() / ("hexbreach-survival-bots-" + std::to_string(getpid()))
                        : fs::path(dataDir);
    ContentLoadResult loaded = ContentDatabase::Load(Files::ResourcePath());
    // Must come before Install, which moves the database out of loaded and leaves nothing to test.
    if (!loaded.database) {
        std::fprintf(stderr, "play --survival: no content in %s\n", Files::ResourcePath().string().c_str());
        return 1;
    }
    ContentDatabase::Install(std::move(loaded.database));

    int failures = 0;
    std::vector<std::string> topTen;
    const ManagerTemplates templates = ManagerTemplates::Game();
    std::printf("%-22s %5s %5s %8s %6s %6s %9s\n", "player", "won", "lost", "hideouts", "vault", "fame",
                "evidence");
    for (int p = 0; p < players; ++p) {
        SurvivalBotOptions o;
        o.games = games;
        // Each player gets its own seed, yet the same --seed repeats the same series: seed 1 gives
        // 1, 7920 and 15839 for the first three players.
        o.seed = seed + static_cast<unsigned long long>(p) * 7919ULL;
        // The process id is cut to at most five digits to keep the name short: process 123456
        // names its first bot bot_23456_1.
        o.nickname = "bot_" + std::to_string(getpid() % 100000) + "_" + std::to_string(p + 1);
        // The first player only farms corporate networks, so later ones have a hideout to raid.
        o.raidHideouts = p > 0;
        const SurvivalBotReport r =
            PlaySurvivalWithBot(root / ("player" + std::to_string(p + 1)), templates, o);
        std::printf("%-22s %5d %5d %8d %6d %6d %9d%s%s\n", r.nickname.c_str(), r.raidsWon, r.raidsLost,
                    r.hideoutRaids, r.vault, r.fame, r.evidence, r.error.empty() ? "" : "  ! ",
                    r.error.c_str());
        // A failed bot doesn't stop the run; it is counted here and turns the exit code into 1 at
        // the end.
        if (!r.error.empty()) ++failures;
        // Overwritten on every pass, so the list printed after the loop is the one from the last
        // player's report.
        topTen = r.topTen;
    }
    // Later players raid the earlier ones' hideouts, so a row can differ from the top ten.
    std::printf("(each row as that player's own games ended)\n\ntop ten at the end:\n");
    for (const std::string& line : topTen) std::printf("  %s\n", line.c_str());
    return failures == 0 ? 0 : 1;
}

}  // namespace hb::tool
