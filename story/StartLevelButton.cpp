/*
 * A click takes the level selected in the GameManager, starts it as a story level, reports its id
 * to analytics and requests the level scene in the background. LoadAsynchronosly keeps the load's
 * handle in operation_, which TaskOnClick also reads to ignore later clicks. The FollowLoad
 * coroutine then copies the load's progress to the slider once a frame until it is done.
 */
#include "story/StartLevelButton.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "persistence/LevelSO.h"
#include "shell/AnalyticsManager.h"
#include "shell/SoundManager.h"

namespace hb {

void StartLevelButton::Start() {
    auto* button = GetObject().GetComponent<Button>();
    if (button == nullptr) return;
    Ref<StartLevelButton> self(this);
    button->AddListener(Ref<Component>(this), [self] {
        if (StartLevelButton* b = self.Get()) b->TaskOnClick();
    });
    button->AddPointerDownListener(Ref<Component>(this), [] {
        if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayClick();
    });
}

void StartLevelButton::TaskOnClick() {
    GameManager* game = GameManager::instance.Get();
    LevelSO* level = game ? game->GetSelectedLevel() : nullptr;
    if (level == nullptr) {
        Log::Error("StartLevelButton: no level is selected");
        return;
    }
    if (operation_) return;  // already connecting
    game->StartStoryLevel(level);
    if (AnalyticsManager* analytics = AnalyticsManager::instance.Get())
        analytics->LevelStarted(std::to_string(level->id));
    LoadAsynchronosly(std::string(scenes::kLevel));
    Log::Info("Here we could play inGameOst");
}

void StartLevelButton::LoadAsynchronosly(const std::string& SceneTitle) {
    operation_ = GetWorld().Scenes().LoadSceneAsync(SceneTitle);
    if (Object* screen = loadingScreen.Get()) screen->SetActive(true);
    StartCoroutine(FollowLoad());
}

Task StartLevelButton::FollowLoad() {
    // This copy keeps the operation alive across the waits below.
    std::shared_ptr<AsyncOperation> op = operation_;
    while (!op->isDone) {
        // A progress of 0.45 shows as 0.5, and 0.9 or more as a full bar.
        if (Slider* s = slider.Get()) s->SetValue(std::clamp(op->progress / 0.9f, 0.0f, 1.0f));
        co_await NextFrame{};
    }
}

}  // namespace hb
