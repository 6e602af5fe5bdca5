#pragma once
// WinScreenController: the result dialog over a level. On the end of a level (story or
// survival) it shows the win or loss message in the player's language with the reason
// (the core hacked, the virus destroyed, the alert's countdown, leaving) and, after a story
// win, the level's three stars with the ones this game earned lit and the new ones marked
// (GameManager::LastLevelStars), blocks the level
// under it, waits a second, fills its bar over two seconds and returns to the map of the
// mode being played. The result itself (rewards, unlocks, saving) is settled by the game
// state in the step that raised the event; this screen only shows it.

#include <string_view>

#include "core/LevelEndCause.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Ref.h"
#include "persistence/MessageSO.h"

namespace hb {

class LevelStarsRow;
class Object;
class Text;

class WinScreenController : public Component {
public:
    static constexpr float kWaitSeconds = 1.0f;
    static constexpr float kBarSeconds = 2.0f;
    static constexpr const char* kOpenTrigger = "OpenDialog";

    /// The content key of the reason line for an end, empty when there is nothing to say.
    static std::string_view ReasonKey(LevelEndCause cause);

    Ref<Object> dialogScreenBlock;
    Ref<Object> winLoseDialogObject;  ///< optional: only its opening animation is skipped without it
    Ref<Object> sliderObject;         ///< carries the return-to-map bar
    Ref<Text> messageText;
    Ref<Text> reasonText;         ///< optional: why the level ended, when the game state knows
    Ref<LevelStarsRow> starsRow;  ///< optional: shown after a story win only
    MessageSO winMessage;
    MessageSO loseMessage;

    void Start() override;

    void LevelCompleteWithWin();
    void LevelCompleteWithLose();
    void LocalizationChooser(bool isWin);
    void ActivateWinLoseDialog();
    void PlayOpenAnimation();
    /// The timed return to the map; its argument is not used.
    Task Slide(bool isWin);
    /// Reports a result: to the survival run in survival mode, else to the story.
    void SendCompleteLevel(bool isWin);

private:
    void Show(bool isWin);
};

}  // namespace hb
