#pragma once

#include <optional>
#include <string_view>

#include "engine/base/Json.h"
#include "persistence/ISaveableDTO.h"

namespace hb {

struct DialogSO;

/// The saved state of one dialog ("dialogs_info.json").
struct DialogDTO {
    int id = 0;
    bool wasShowed = false;

    /// nullopt when the text is not a JSON object.
    static std::optional<DialogDTO> CreateFromJSON(std::string_view jsonString);
    static DialogDTO CreateFromSO(const DialogSO& dialogSO);
};
HB_JSON_RECORD(DialogDTO, id, wasShowed)
HB_SAVEABLE_DTO(DialogDTO)

inline std::optional<DialogDTO> DialogDTO::CreateFromJSON(std::string_view jsonString) {
    return FromJsonText<DialogDTO>(jsonString);
}

}  // namespace hb
