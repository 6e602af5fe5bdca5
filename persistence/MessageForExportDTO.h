#pragma once

#include <string>

#include "engine/base/Json.h"
#include "persistence/ISaveableDTO.h"
#include "persistence/MessageSO.h"

namespace hb {

/// One message's texts in the translators' export ("export_dialogs.json").
struct MessageForExportDTO {
    int id = 0;        ///< the message's id within its dialog
    int dialogId = 0;  ///< the dialog that holds it
    int index = 0;
    std::string content;
    std::string contentRu;
    MessageSO::Character author = MessageSO::Character::anni;

    static MessageForExportDTO CreateFromSO(const MessageSO& messageSO, int dialogId);
};
HB_JSON_RECORD(MessageForExportDTO, id, dialogId, index, content, contentRu, author)
HB_SAVEABLE_DTO(MessageForExportDTO)

}  // namespace hb
