#pragma once

#include <vector>

#include "persistence/MessageForExportDTO.h"

namespace hb {

/// Root of "export_dialogs.json": every message of every dialog, for translation.
struct MessageForExportListDTO {
    std::vector<MessageForExportDTO> allMessages;
};
HB_JSON_RECORD(MessageForExportListDTO, allMessages)
HB_SAVEABLE_DTO(MessageForExportListDTO)

}  // namespace hb
