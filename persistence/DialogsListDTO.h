#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "persistence/DialogDTO.h"
#include "persistence/ISaveableDTO.h"
#include "persistence/SaveJson.h"

namespace hb {

/// Root of "dialogs_info.json".
struct DialogsListDTO {
    std::vector<DialogDTO> allDialogs;

    /// nullopt when the text is not a JSON object; entries without an integer id are dropped.
    static std::optional<DialogsListDTO> CreateFromJSON(std::string_view jsonString);
};
HB_JSON_RECORD(DialogsListDTO, allDialogs)
HB_SAVEABLE_DTO(DialogsListDTO)

inline std::optional<DialogsListDTO> DialogsListDTO::CreateFromJSON(std::string_view jsonString) {
    return ReadSaveListRecord<DialogsListDTO>(jsonString, "allDialogs");
}

}  // namespace hb
