#pragma once
// The "Daily" scene: the network of the day (docs/replays.md).
//
//   Loader, "Backdrop"
//   "Daily"                 canvas 0: the title, the day's network (date, level), what it is
//     Status                  connecting / the server cannot be reached / the verdict on the run
//     Today, Yesterday        today's board (the best ten) and yesterday's winners
//     PlayButton              plays the network (Enter); without a board it says so and asks again
//     BackButton              the main menu (Escape)
//
// Play starts the day's story level with the day's seed outside the story
// (GameManager::StartDailyLevel: no progress, no coin kept) and records it; when the level
// ends its run record is posted (DailyClient) and the result screen comes back here, where
// the verdict shows once the server has played the run again: ranked (with the place),
// practice, or refused with the reason; the board is asked for again.

#include <optional>

#include "scenes/DailyClient.h"

namespace hb {

class World;
struct ManagerTemplates;

namespace DailyRun {

/// What the network of the day holds between scenes.
struct State {
    std::optional<DailyBoardView> board;      ///< the last board the server gave
    bool posting = false;                     ///< a run is on its way to the server
    std::optional<DailyVerdictView> verdict;  ///< the last run's verdict
};
State& Current();

/// Plays `board`'s network in `world`: false (nothing started) when this game cannot grow it
/// (another content version, no such level).
bool Play(World& world, const DailyBoardView& board);

}  // namespace DailyRun

void BuildDailyScene(World& world);
void RegisterDailyScene(World& world, const ManagerTemplates& templates);

}  // namespace hb
