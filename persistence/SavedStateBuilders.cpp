// The CreateFromSO builders of the saved-state records.
#include "persistence/AbilityDTO.h"
#include "persistence/AbilitySO.h"
#include "persistence/DialogDTO.h"
#include "persistence/DialogSO.h"
#include "persistence/LevelDTO.h"
#include "persistence/LevelSO.h"
#include "persistence/MessageForExportDTO.h"
#include "persistence/SurvivalAbilitiesListDTO.h"
#include "persistence/SurvivalAbilitySO.h"

namespace hb {

// Copies member by member into a default record, so a member added to LevelDTO keeps its default
// in saves until it is copied here too.
LevelDTO LevelDTO::CreateFromSO(const LevelSO& levelSO) {
    LevelDTO dto;
    dto.id = levelSO.id;
    dto.title = levelSO.title;
    dto.description = levelSO.description;
    dto.isAvailable = levelSO.isAvailable;
    dto.isComplete = levelSO.isComplete;
    dto.isUnlocked = levelSO.isUnlocked;
    dto.actId = levelSO.actId;
    dto.blockedForThisRun = levelSO.blockedForThisRun;
    // The blueprint's nested stars become three flat members of the saved record.
    dto.starWon = levelSO.stars.won;
    dto.starNoAlert = levelSO.stars.noAlert;
    dto.starGoal = levelSO.stars.goal;
    return dto;
}

// The id is what ties the saved flag back to its dialog.
DialogDTO DialogDTO::CreateFromSO(const DialogSO& dialogSO) {
    DialogDTO dto;
    dto.id = dialogSO.id;
    dto.wasShowed = dialogSO.wasShowed;
    return dto;
}

// Takes the purchase state and the id, not the ability's effects.
AbilityDTO AbilityDTO::CreateFromSO(const AbilitySO& abilitySO) {
    AbilityDTO dto;
    dto.id = abilitySO.id;
    dto.isAvailableForPurchase = abilitySO.isAvailableForPurchase;
    dto.isPurchased = abilitySO.isPurchased;
    return dto;
}

// The level is changed in place by server replies, so the result is a snapshot taken at the time
// of the call.
SurvivalAbilityDTO SurvivalAbilityDTOFromSO(const SurvivalAbilitySO& abilitySO) {
    SurvivalAbilityDTO dto;
    dto.id = abilitySO.id;
    dto.level = abilitySO.level;
    return dto;
}

MessageForExportDTO MessageForExportDTO::CreateFromSO(const MessageSO& messageSO, int dialogId) {
    MessageForExportDTO dto;
    dto.id = messageSO.id;
    // The dialog's id comes from the caller, who must pass that of the dialog holding the message.
    dto.dialogId = dialogId;
    dto.index = messageSO.index;
    // Both languages are copied, whichever one is in use.
    dto.content = messageSO.content;
    dto.contentRu = messageSO.contentRu;
    dto.author = messageSO.author;
    return dto;
}

}  // namespace hb
