/*
 * Takes a press on Connect through to a loading raid. An online player with a chosen level first
 * asks the server for a ticket; otherwise the raid starts at once. Starting it recomputes the
 * virus, begins the level and loads the scene behind a progress bar. askingTicket_ blocks further
 * presses during the request and loading_ blocks them from then on, as it is not cleared here.
 */
#include "survival/SurvivalStartLevelButton.h"

#include <algorithm>
#include "engine/Object.h"
#include "engine/ui/Slider.h"

#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "engine/Coroutine.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "persistence/ContentDatabase.h"
#include "persistence/SurvivalBlueprints.h"
#include "persistence/SurvivalLevelSO.h"
#include "survival/GameServerSettings.h"
#include "survival/RequestsController.h"
#include "survival/SurvivalGameManager.h"
#include "survival/SurvivalMapUi.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {

using survival_map::ButtonOn;
using survival_map::OnClick;
using survival_map::PlayClick;
using survival_map::TextOn;

// ---- Connect ----

void SurvivalStartLevelButton::Start() {
    OnClick(*this, [this] { TaskOnClick(); });
    // The sound is tied to the press and the action to the click, so the player hears it before
    // the raid is requested.
    if (Button* b = ButtonOn(*this)) b->AddPointerDownListener(Ref<Component>(this), [] { PlayClick(); });
}

void SurvivalStartLevelButton::TaskOnClick() {
    if (loading_ || askingTicket_) return;  // already on the way
    SurvivalGameManager* game = SurvivalGameManager::instance.Get();
    const ContentDatabase* content = ContentDatabase::Get();
    const SurvivalLevelSO* level = game ? game->GetCurrentLevel() : nullptr;
    // Dropped before the branches below, so a raid started without a new ticket cannot carry the
    // one from the previous raid.
    if (game != nullptr) game->raidTicket.reset();
    const bool online = !GameServerSettings::Current().offline && RequestsController::OwnId() > 0;
    if (game == nullptr || content == nullptr || level == nullptr || !online) {
        StartRaid();
        return;
    }
    // The server sees the raid begin and chooses its seed; without an answer the raid is
    // played as before (its report is then one the server may refuse).
    askingTicket_ = true;
    if (loadingScreen) loadingScreen->SetActive(true);
    const bool hideout = level->isHideoutLevel;
    const int defender = game->GetLastEnemyPlayerInfo() ? game->GetLastEnemyPlayerInfo()->id : 0;
    // The reply may come after this button is gone, hence the checked Ref. Its bool is ignored: a
    // failed request starts the raid as well.
    game->Requests().RequestRaidTicket(hideout, SurvivalBlueprints::IndexOf(*content, level), defender,
                                       [self = Ref<SurvivalStartLevelButton>(this)](bool) {
                                           if (!self) return;
                                           self->askingTicket_ = false;
                                           self->StartRaid();
                                       });
}

void SurvivalStartLevelButton::StartRaid() {
    // Comes before BeginLevel() so that the level begins with current stats, full health and
    // nothing stolen.
    if (SurvivalVirusManager* virus = SurvivalVirusManager::instance.Get()) virus->RecomputeVirusParams();
    if (SurvivalGameManager* game = SurvivalGameManager::instance.Get()) game->BeginLevel();
    LoadAsynchronosly(std::string(scenes::kLevel));
}

namespace {
Task ShowLoadProgress(Ref<SurvivalStartLevelButton> self, std::shared_ptr<AsyncOperation> operation) {
    while (!operation->isDone) {
        if (!self.IsAlive()) co_return;
        // A progress of 0.9 already counts as a full bar: 0.45 shows as 0.5, and anything above
        // 0.9 is clamped to 1.
        if (self->slider) self->slider->SetValue(std::clamp(operation->progress / 0.9f, 0.0f, 1.0f));
        co_await NextFrame{};
    }
}
}  // namespace

void SurvivalStartLevelButton::LoadAsynchronosly(const std::string& SceneTitle) {
    loading_ = LoadSceneAsync(SceneTitle);
    if (loadingScreen) loadingScreen->SetActive(true);
    StartCoroutine(ShowLoadProgress(Ref<SurvivalStartLevelButton>(this), loading_));
}

}  // namespace hb
