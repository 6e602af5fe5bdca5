#pragma once
// The story moments GameManager reports to usage analytics. AnalyticsManager (shell)
// implements it and registers itself in its creation step (InterfaceSlot<StoryAnalytics>);
// without one nothing is reported.

#include <string_view>

namespace hb {

class StoryAnalytics {
public:
    virtual ~StoryAnalytics() = default;
    /// "levelFinished" with the level's id (decimal text) and whether it was won.
    virtual void LevelFinished(std::string_view levelId, bool withVictory) = 0;
    /// "progressReseted".
    virtual void ProgressReseted() = 0;
};

}  // namespace hb
