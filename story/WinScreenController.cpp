/*
 * Turns the four level-end events, win and loss in story and survival, into one sequence: fill in
 * the texts and stars, reveal the dialog, start its animation, then run the Slide coroutine that
 * loads the next map. Show fixes that order for both outcomes. The cause and the stars are read
 * from the GameManager when the event arrives, while the map is chosen only after the bar has
 * filled.
 */
#include "story/WinScreenController.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "persistence/LevelSO.h"
#include "shell/InterfaceTexts.h"
#include "shell/Palette.h"
#include "shell/TextKeys.h"
#include "story/LevelStarsRow.h"

namespace hb {

namespace {
constexpr Color kWinColor = palette::kGreen;
constexpr Color kLoseColor = palette::kRed;
}  // namespace

void WinScreenController::Start() {
    using C = WinScreenController;
    EventManager::StartListening(events::kLevelCompleteWithWin, this, &C::LevelCompleteWithWin);
    EventManager::StartListening(events::kSurvivalLevelCompleteWithWin, this, &C::LevelCompleteWithWin);
    EventManager::StartListening(events::kLevelCompleteWithLose, this, &C::LevelCompleteWithLose);
    EventManager::StartListening(events::kSurvivalLevelCompleteWithLose, this, &C::LevelCompleteWithLose);
}

void WinScreenController::LevelCompleteWithWin() {
    Show(true);
}
void WinScreenController::LevelCompleteWithLose() {
    Show(false);
}

// The texts are set before the dialog is activated, so it does not appear with empty or earlier
// content, and it is active before its animation is triggered.
void WinScreenController::Show(bool isWin) {
    LocalizationChooser(isWin);
    ActivateWinLoseDialog();
    PlayOpenAnimation();
    StartCoroutine(Slide(isWin));
}

void WinScreenController::LocalizationChooser(bool isWin) {
    const MessageSO& message = isWin ? winMessage : loseMessage;
    const GameManager* game = GameManager::instance.Get();
    if (Text* t = messageText.Get()) {
        t->text = InterfaceTexts::Pick(message.content, message.contentRu);
        t->color = isWin ? kWinColor : kLoseColor;
    }
    if (Text* t = reasonText.Get()) {
        // Without a GameManager the cause is Unknown, whose key is empty, so the line is cleared
        // rather than left with an earlier reason.
        const std::string_view key = ReasonKey(game ? game->LastLevelEndCause() : LevelEndCause::Unknown);
        t->text = key.empty() ? std::string() : InterfaceTexts::Say(key);
    }
    if (LevelStarsRow* row = starsRow.Get()) {
        // Null unless this is a win outside survival mode with a GameManager present, so game can
        // be used without a check wherever shown is true.
        const GameManager::StarsOfLastGame* stars =
            game != nullptr && !game->IsInSurvivalMode() && isWin ? &game->LastLevelStars() : nullptr;
        const bool shown = stars != nullptr && stars->levelId >= 0;
        row->GetObject().SetActive(shown);
        // Stars earned now but not held before go in as the new ones: with the first and second
        // earned and the first already held, only the second is marked.
        if (shown) row->Show(stars->earned, game->getCurrentLevel(), stars->earned.Without(stars->before));
    }
}

std::string_view WinScreenController::ReasonKey(LevelEndCause cause) {
    switch (cause) {
        case LevelEndCause::CoreHacked:
            return texts::kEndReasonCore;
        case LevelEndCause::VirusDestroyed:
            return texts::kEndReasonDestroyed;
        case LevelEndCause::AlertCountdown:
            return texts::kEndReasonCountdown;
        case LevelEndCause::PlayerLeft:
            return texts::kEndReasonLeft;
        case LevelEndCause::PlayerRestarted:  // the level starts again at once: no screen to read
        case LevelEndCause::Unknown:
            return {};
    }
    // Reached only by a value outside the cases above, which gives no reason line either.
    return {};
}

void WinScreenController::ActivateWinLoseDialog() {
    if (Object* block = dialogScreenBlock.Get()) block->SetActive(true);
    if (Object* dialog = winLoseDialogObject.Get()) dialog->SetActive(true);
}

void WinScreenController::PlayOpenAnimation() {
    if (Object* dialog = winLoseDialogObject.Get())
        if (auto* animator = dialog->GetComponent<Animator>()) animator->SetTrigger(kOpenTrigger);
}

// Waits 1 s, fills the bar over 2 s of summed frame time, then loads the map. A missing bar skips
// only the display: the waits and the load still happen.
Task WinScreenController::Slide(bool /*isWin*/) {
    co_await WaitSeconds{kWaitSeconds};
    Object* barObject = sliderObject.Get();
    Ref<Slider> bar(barObject ? barObject->GetComponent<Slider>() : nullptr);
    const float delayTime = kBarSeconds;
    float currentTime = 0.0f;
    if (Slider* s = bar.Get()) s->SetValue(0.0f);
    // The bar counts the frames after the pause: the frame the pause ended in is not
    // counted twice (its end of frame comes within it), so the map never comes early.
    co_await EndOfFrame{};
    while (currentTime < delayTime) {
        co_await EndOfFrame{};
        // With frames of 0.5 s the bar reads 0.25, 0.5, 0.75 and 1, and the loop ends after the
        // fourth. A last frame that overshoots is capped at 1.
        currentTime += GetWorld().GetTime().deltaTime;
        if (Slider* s = bar.Get()) s->SetValue(std::min(currentTime / delayTime, 1.0f));
    }
    const GameManager* game = GameManager::instance.Get();
    const bool survival = game != nullptr && game->IsInSurvivalMode();
    const bool daily = game != nullptr && game->IsDailyRun();
    // Survival is tested first, so it decides if both flags are set. Without a GameManager the
    // story map is loaded.
    GetWorld().Scenes().LoadScene(survival ? scenes::kSurvivalMap
                                  : daily  ? scenes::kDaily
                                           : scenes::kStoryModeMap);
}

void WinScreenController::SendCompleteLevel(bool isWin) {
    if (GameManager* game = GameManager::instance.Get()) game->CompleteLevel(isWin);
}

}  // namespace hb
