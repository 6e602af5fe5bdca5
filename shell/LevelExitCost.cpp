#include "shell/LevelExitCost.h"

#include <algorithm>

#include "core/GameManager.h"
#include "persistence/LevelSO.h"
#include "shell/InterfaceTexts.h"
#include "shell/TextKeys.h"

namespace hb {

std::string DescribeLevelExitCost(LevelExit exit) {
    using InterfaceTexts::Fill;
    using InterfaceTexts::Say;
    const GameManager* game = GameManager::instance.Get();
    if (!game || game->IsInSurvivalMode()) return Say(texts::kLevelLeaveSurvival);
    // The network of the day keeps no coin and moves no act: the run is posted whatever it was.
    if (game->IsDailyRun()) return Say(texts::kLevelLeaveDaily);
    // Left, a level that is always won is won (GameManager::CompleteLevel): nothing is lost.
    if (const LevelSO* level = game->getCurrentLevel();
        exit == LevelExit::Leave && level && level->isAlwaysVictory)
        return Say(texts::kLevelLeaveAlwaysWon);

    std::string said = Say(exit == LevelExit::Restart ? texts::kLevelRestartStory : texts::kLevelLeaveStory);
    const int coin = game->GetCurrentCurrencyVaule();
    const int kept = std::clamp(game->GetCurrencyStorage(), 0, std::max(coin, 0));
    if (coin > kept) {
        said += "\n" + Fill(Fill(Say(texts::kLevelCostCoinLost), "{kept}", std::to_string(kept)), "{coin}",
                            std::to_string(coin));
    } else if (coin > 0) {
        said += "\n" + Fill(Say(texts::kLevelCostCoinKept), "{coin}", std::to_string(coin));
    }
    const LevelSO* current = game->getCurrentLevel();
    const LevelSO* restartsAt = game->RestartTarget();
    if (current && restartsAt && restartsAt != current) {
        const std::string& title = InterfaceTexts::Pick(restartsAt->title, restartsAt->titleRU);
        said += "\n" + Fill(Say(texts::kLevelCostAct), "{level}", title);
    }
    return said;
}

}  // namespace hb
