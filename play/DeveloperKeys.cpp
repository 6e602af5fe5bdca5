/*
 * Keeps one switch for the run, off until set, and combines it with the game mode. Active asks for
 * the mode on each call, so a change of mode counts at once.
 */
#include "play/DeveloperKeys.h"

#include "core/GameManager.h"
#include "core/PreferenceKeys.h"
#include "engine/base/Preferences.h"

namespace hb {

namespace {
bool& TurnedOnForRun() {
    static bool on = false;
    return on;
}
}  // namespace

void DeveloperKeys::ChooseForRun(bool optionGiven) {
    SetTurnedOn(optionGiven || Preferences::GetInt(prefs::kDevKeys, 0) == 1);
}

void DeveloperKeys::SetTurnedOn(bool on) {
    TurnedOnForRun() = on;
}

bool DeveloperKeys::TurnedOn() {
    return TurnedOnForRun();
}

bool DeveloperKeys::Active() {
    if (!TurnedOn()) return false;
    const GameManager* game = GameManager::instance.Get();
    return game != nullptr && !game->IsInSurvivalMode();
}

}  // namespace hb
