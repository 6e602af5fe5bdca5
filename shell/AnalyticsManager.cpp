#include "shell/AnalyticsManager.h"

#include <string>

#include "core/SingletonRule.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace hb {

namespace {

// Hands one event to the analytics sink. Parameters keep the order they were added in.
void Report(std::string_view eventName, Json parameters) {
    std::string line = "analytics: ";
    line.append(eventName);
    if (!parameters.empty()) line.append(" ").append(DumpJson(parameters, false));
    Log::Trace(line);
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
    Report("levelFinished", std::move(parameters));
}

void AnalyticsManager::GameFinished() { Report("gameFinished", Json::object()); }

void AnalyticsManager::ProgressReseted() { Report("progressReseted", Json::object()); }

}  // namespace hb
