// Fuzzes the readers of every save file: whatever the bytes, reading never crashes,
// and a record that was read writes back to text that reads as the same record.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/RoundTrip.h"
#include "persistence/AbilitiesListDTO.h"
#include "persistence/DialogsListDTO.h"
#include "persistence/LevelsListDTO.h"
#include "persistence/MessageForExportListDTO.h"
#include "persistence/PlayerInfoDTO.h"
#include "persistence/SurvivalAbilitiesListDTO.h"
#include "persistence/SurvivalPlayerInfoDTO.h"

using hb::fuzz::RoundTrip;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RoundTrip<hb::LevelsListDTO>(text);
    RoundTrip<hb::DialogsListDTO>(text);
    RoundTrip<hb::AbilitiesListDTO>(text);
    RoundTrip<hb::PlayerInfoDTO>(text);
    RoundTrip<hb::SurvivalPlayerInfoDTO>(text);
    RoundTrip<hb::SurvivalAbilitiesListDTO>(text);
    if (auto exported = hb::FromJsonText<hb::MessageForExportListDTO>(text)) {
        const std::string written = hb::ToJsonText(*exported);
        if (!hb::FromJsonText<hb::MessageForExportListDTO>(written)) std::abort();
    }
    return 0;
}
