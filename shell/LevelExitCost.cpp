#include "shell/LevelExitCost.h"

#include <algorithm>

#include "core/GameManager.h"
#include "persistence/LevelSO.h"
#include "shell/InterfaceTexts.h"
#include "shell/TextKeys.h"

namespace hb {

namespace {

std::string Replace(std::string text, std::string_view token, const std::string& value) {
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
    return text;
}

}  // namespace

std::string DescribeLevelExitCost(LevelExit exit) {
    const GameManager* game = GameManager::instance.Get();
    if (!game || game->IsInSurvivalMode()) return InterfaceTexts::Say(texts::kLevelLeaveSurvival);

    std::string said =
        InterfaceTexts::Say(exit == LevelExit::Restart ? texts::kLevelRestartStory : texts::kLevelLeaveStory);
    const int coin = game->GetCurrentCurrencyVaule();
    const int kept = std::clamp(game->GetCurrencyStorage(), 0, std::max(coin, 0));
    if (coin > kept) {
        said += "\n" + Replace(Replace(InterfaceTexts::Say(texts::kLevelCostCoinLost), "{kept}",
                                       std::to_string(kept)),
                               "{coin}", std::to_string(coin));
    } else if (coin > 0) {
        said +=
            "\n" + Replace(InterfaceTexts::Say(texts::kLevelCostCoinKept), "{coin}", std::to_string(coin));
    }
    const LevelSO* current = game->getCurrentLevel();
    const LevelSO* restartsAt = game->RestartTarget();
    if (current && restartsAt && restartsAt != current) {
        const std::string& title = InterfaceTexts::Russian() ? restartsAt->titleRU : restartsAt->title;
        said += "\n" + Replace(InterfaceTexts::Say(texts::kLevelCostAct), "{level}", title);
    }
    return said;
}

}  // namespace hb
