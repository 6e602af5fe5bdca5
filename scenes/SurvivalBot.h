#pragma once
// A survival run played by a bot through the game's own screens and server client: the
// survival map (registration on the nickname panel, the hacker search, the connect
// button), the survival upgrades screen (cards and the purchase button) and the level
// played by the LevelBot. Each player keeps its own data folder, so a second run with
// the same folder plays the same registered player (its token read back from the file).

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace hb {

struct ManagerTemplates;
struct SurvivalBotReport;

struct SurvivalBotOptions {
    int games = 3;                ///< raids to play
    int maxPurchases = 2;         ///< abilities bought before the raids (cheapest first)
    std::string nickname;         ///< used when the folder holds no player yet
    bool raidHideouts = true;     ///< raid another hacker once the evidence allows it
    unsigned long long seed = 1;  ///< mazes and draws
    /// Called with the finished report while the game still runs, before its world (and
    /// with it the server connection, and a local server it started) goes: a test holds
    /// one game open there while another plays.
    std::function<void(const SurvivalBotReport&)> beforeQuitting;
};

/// One raid of a survival bot's run, with the counters the server reported after it.
struct SurvivalRaidLine {
    bool hideout = false;  ///< another hacker's hideout, else a corporate network
    int difficulty = 0;    ///< the corporate network's rank (0 for a hideout)
    bool won = false;
    int taps = 0;                           ///< node and ability taps
    int vault = 0, fame = 0, evidence = 0;  ///< after the raid, as the server answered
    int purchasesBefore = 0;                ///< abilities bought before this raid in the run
};

struct SurvivalBotReport {
    int playerId = 0;
    std::string nickname;
    int raidsWon = 0;
    int raidsLost = 0;
    int hideoutRaids = 0;  ///< of which on other hackers' hideouts
    int hideoutRaidsWon = 0;
    int purchases = 0;
    int vault = 0, fame = 0, evidence = 0;  ///< as the server last reported
    std::vector<std::string> topTen;
    std::vector<SurvivalRaidLine> raids;                   ///< in the order played
    int startVault = 0, startFame = 0, startEvidence = 0;  ///< before the first raid
    std::string error;                                     ///< empty when the run went through
};

/// Plays with the player of `dataFolder` against the configured game server
/// (GameServerSettings), in a world of its own. Needs an installed content database.
SurvivalBotReport PlaySurvivalWithBot(const std::filesystem::path& dataFolder,
                                      const ManagerTemplates& templates, const SurvivalBotOptions& options);

}  // namespace hb
