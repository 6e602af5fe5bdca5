#pragma once
// AnalyticsManager: reports a few story moments to the usage-analytics sink as named
// events with parameters. Nothing is read back and the outcome of a report is not
// looked at.

#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class AnalyticsManager : public Component {
public:
    static Ref<AnalyticsManager> instance;

    /// Singleton rule; the first one survives scene loads.
    void Awake() override;

    /// "levelFinished" with "levelId" (decimal text) and "withVictory".
    void LevelFinished(std::string_view levelId, bool withVictory);
    /// "gameFinished", no parameters.
    void GameFinished();
    /// "progressReseted", no parameters.
    void ProgressReseted();
};

}  // namespace hb
