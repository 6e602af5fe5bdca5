#pragma once
// AnalyticsManager: reports a few story moments to the usage-analytics sink as named
// events with parameters. Nothing is read back and the outcome of a report is not
// looked at.

#include <string_view>

#include "core/StoryAnalytics.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class AnalyticsManager : public Component, public StoryAnalytics {
public:
    static Ref<AnalyticsManager> instance;

    /// Singleton rule; the first one survives scene loads and reports GameManager's story moments.
    void Awake() override;

    /// "levelStarted" with "levelId" (decimal text).
    void LevelStarted(std::string_view levelId);
    /// "levelFinished" with "levelId" (decimal text) and "withVictory".
    void LevelFinished(std::string_view levelId, bool withVictory) override;
    /// "upgradeBought" with "upgradeBought": the upgrade's id (decimal text).
    void UpgradeBought(std::string_view upgradeId);
    /// "activeAbilityUsed" with "activeAbilityUsed": the ability's id (decimal text).
    void ActiveAbilityUsed(std::string_view abilityId);
    /// "gameModeChoosen" with "gameMod": "Story" (1), "StoryEasy" (2), "Multypleer" (3),
    /// "None" for any other value.
    void GameModeChoosen(int gameMod);
    /// "scaleClicked" with "isEnlarging" (true when zooming in).
    void AddScaleButtonClick(bool isEnlarging);
    /// "gameFinished", no parameters.
    void GameFinished();
    /// "progressReseted", no parameters.
    void ProgressReseted() override;
};

}  // namespace hb
