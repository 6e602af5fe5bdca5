/*
 * Turns game moments into named analytics events. The event methods put their arguments into a
 * JSON object and pass it, under a fixed name, to the file-local Report, which writes a trace line
 * and then calls the sink. Awake claims the shared instance and, on success, registers the object
 * as StoryAnalytics, so callers can reach it through the instance or through that interface.
 */
#include "shell/AnalyticsManager.h"

#include <string>

#include "core/GameMode.h"
#include "core/InterfaceSlot.h"
#include "core/SingletonRule.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/platform/AnalyticsSink.h"

namespace hb {

namespace {

// Hands one event to the analytics sink at once; its outcome is not looked at. The
// trace line lets a developer follow the reports in the log.
void Report(std::string_view eventName, const Json& parameters) {
    std::string line = "analytics: ";
    line.append(eventName);
    // An event with an empty parameter object is logged by its name alone.
    if (!parameters.empty()) line.append(" ").append(DumpJson(parameters, false));
    Log::Trace(line);
    Analytics::Sink().Report(eventName, parameters);
}

}  // namespace

Ref<AnalyticsManager> AnalyticsManager::instance;

void AnalyticsManager::Awake() {
    // The claim gates the registration: an object that loses it must not take over the
    // StoryAnalytics slot.
    if (ClaimInstance(instance, *this, SceneLifetime::SurvivesSceneLoads))
        InterfaceSlot<StoryAnalytics>::Register(*this, *this);
}

void AnalyticsManager::LevelStarted(std::string_view levelId) {
    Json parameters = Json::object();
    // The view is copied into a string, so the JSON does not depend on the caller's buffer, which
    // may be a temporary.
    parameters["levelId"] = std::string(levelId);
    Report("levelStarted", parameters);
}

void AnalyticsManager::UpgradeBought(std::string_view upgradeId) {
    Json parameters = Json::object();
    parameters["upgradeBought"] = std::string(upgradeId);
    Report("upgradeBought", parameters);
}

void AnalyticsManager::ActiveAbilityUsed(std::string_view abilityId) {
    Json parameters = Json::object();
    parameters["activeAbilityUsed"] = std::string(abilityId);
    Report("activeAbilityUsed", parameters);
}

void AnalyticsManager::GameModeChoosen(int gameMod) {
    // The game mode's integer, as GameMode stores it; the dashboard's spelling is kept.
    const char* name = "None";
    // The comparison is done on integers, so a value outside the enum needs no cast to GameMode
    // and simply keeps "None".
    if (gameMod == static_cast<int>(GameMode::Story))
        name = "Story";
    else if (gameMod == static_cast<int>(GameMode::StoryEasy))
        name = "StoryEasy";
    else if (gameMod == static_cast<int>(GameMode::Survival))
        name = "Multypleer";
    Json parameters = Json::object();
    parameters["gameMod"] = name;
    Report("gameModeChoosen", parameters);
}

void AnalyticsManager::AddScaleButtonClick(bool isEnlarging) {
    Json parameters = Json::object();
    parameters["isEnlarging"] = isEnlarging;
    Report("scaleClicked", parameters);
}

void AnalyticsManager::LevelFinished(std::string_view levelId, bool withVictory) {
    Json parameters = Json::object();
    parameters["levelId"] = std::string(levelId);
    parameters["withVictory"] = withVictory;
    Report("levelFinished", parameters);
}

void AnalyticsManager::GameFinished() {
    Report("gameFinished", Json::object());
}

void AnalyticsManager::ProgressReseted() {
    Report("progressReseted", Json::object());
}

}  // namespace hb
