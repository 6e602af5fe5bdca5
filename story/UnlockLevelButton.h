#pragma once
// UnlockLevelButton: the accept button of a mission e-mail. It closes the e-mail of the
// MapMessageController two levels above it, unlocks the mission's level and marks the
// e-mail's dialog shown so that it does not open again.

#include "engine/Component.h"

namespace hb {

struct DialogSO;
struct LevelSO;

class UnlockLevelButton : public Component {
public:
    LevelSO* levelToUnlock = nullptr;
    DialogSO* dialogToMarkShown = nullptr;

    /// Attaches TaskOnClick to the button's click and the click sound to its press.
    void Start() override;
    void TaskOnClick();
};

}  // namespace hb
