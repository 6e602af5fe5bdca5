#include "shell/AnalyticsManager.h"

#include <string>

#include "core/SingletonRule.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/platform/AnalyticsSink.h"

namespace hb {

namespace {

// Hands one event to the analytics sink at once; its outcome is not looked at. The
// trace line lets a developer follow the reports in the log.
void Report(std::string_view eventName, const Json& parameters) {
    std::string line = "analytics: ";
    line.append(eventName);
    if (!parameters.empty()) line.append(" ").append(DumpJson(parameters, false));
    Log::Trace(line);
    Analytics::Sink().Report(eventName, parameters);
}

}  // namespace

Ref<AnalyticsManager> AnalyticsManager::instance;

void AnalyticsManager::Awake() {
    ClaimInstance(instance, *this, SceneLifetime::SurvivesSceneLoads);
}

void AnalyticsManager::LevelFinished(std::string_view levelId, bool withVictory) {
    Json parameters = Json::object();
    parameters["levelId"] = std::string(levelId);
    parameters["withVictory"] = withVictory;
    Report("levelFinished", parameters);
}

void AnalyticsManager::GameFinished() { Report("gameFinished", Json::object()); }

void AnalyticsManager::ProgressReseted() { Report("progressReseted", Json::object()); }

}  // namespace hb
