#pragma once
// DailyClient: the game's side of the network of the day on the game server: today's board
// (GET dailyBoard: the level, its seed and the ranking, with yesterday's winners) and the
// run record posted when the level ends (POST daily, for the survival player, with its
// token), whose verdict says whether the server ranked the run, kept it as practice or
// refused it and why. Requests go through the game's one connection to the server
// (GameServerConnection), to the server in use: the address given, the game's own local
// server, or on the web the page's own origin.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace hb {

class Component;
class World;
struct HttpResponse;
struct RunRecord;

struct DailyPlaceView {
    int place = 0;
    std::string nickname;
    int taps = 0;
    int health = 0;
};

struct DailyBoardView {
    std::string date;
    int level = 0;
    uint64_t seed = 0;
    std::string content;
    std::vector<DailyPlaceView> runs;
    std::string yesterday;
    std::vector<DailyPlaceView> yesterdayWinners;
};

/// Why the board could not be had.
enum class DailyProblem {
    None,
    Unreachable,  ///< no answer from the server
    NoDaily,      ///< the server has no network of the day
    BadReply,     ///< an answer the game cannot read
};

struct DailyVerdictView {
    enum class Kind { Ranked, Practice, Refused, Unreachable, NoPlayer };
    Kind kind = Kind::Unreachable;
    std::string refusal;  ///< the server's word for a refusal ("does_not_replay", ...)
    std::string reason;   ///< the server's own words
    std::string result;   ///< "won", "lost", "left", ... as the server played the run again
    int taps = 0;
    int health = 0;
    std::optional<int> place;  ///< the player's ranked run's place today
};

namespace DailyClient {

/// Asks for today's board; `done` gets it, or the problem (on the main thread, while `owner` lives).
void FetchBoard(World& world, Ref<Component> owner,
                std::function<void(std::optional<DailyBoardView>, DailyProblem)> done);
/// Posts `record` for the survival player (NoPlayer at once without one); `done` gets the
/// verdict, whatever scene is up then.
void PostRun(World& world, const RunRecord& record, std::function<void(DailyVerdictView)> done);

std::optional<DailyBoardView> ParseBoard(const std::string& body);
DailyVerdictView ParseVerdict(const HttpResponse& response);

}  // namespace DailyClient

}  // namespace hb
