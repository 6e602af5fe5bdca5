#pragma once

#include <string>
#include <vector>

#include "persistence/DialogRewardType.h"
#include "persistence/DialogType.h"
#include "persistence/MessageSO.h"

namespace hb {

struct LevelSO;

/// A dialog, or a message thread shown as e-mail.
///
/// Records live in the ContentDatabase for the whole process and are changed in
/// place (`wasShowed`); `levelsToUnlockOnFinish` points at records of the same
/// database, so plain pointers are safe to hold anywhere.
struct DialogSO {
    int id = 0;  ///< key of the saved dialog entry
    std::string title;
    DialogType dialogType = DialogType::single;
    bool wasShowed = false;  ///< state: shown to its end
    std::vector<MessageSO> messages;
    std::vector<LevelSO*> levelsToUnlockOnFinish;
    DialogRewardType rewardType = DialogRewardType::currency;
    int rewardValue = 0;
};

}  // namespace hb
