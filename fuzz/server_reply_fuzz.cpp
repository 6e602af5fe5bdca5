// Fuzzes the game client's readers of server replies: whatever the server (or anything
// pretending to be it) sends, reading never crashes, and a reply that was read writes back
// to text that reads as the same reply.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/RoundTrip.h"
#include "net/ServerRegistrationDTO.h"
#include "net/ServerResponseDTO.h"
#include "net/ServerSurvivalLevelDTO.h"
#include "net/ServerSurvivalPlayerInfoDTO.h"
#include "net/ServerSurvivalPlayerInfoListDTO.h"
#include "net/SurvivalAbilityDTO.h"

using hb::fuzz::RoundTrip;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RoundTrip<hb::ServerResponseDTO>(text);
    RoundTrip<hb::ServerRegistrationDTO>(text);
    RoundTrip<hb::ServerSurvivalPlayerInfoDTO>(text);
    RoundTrip<hb::ServerSurvivalPlayerInfoListDTO>(text);
    RoundTrip<hb::ServerSurvivalLevelDTO>(text);
    RoundTrip<hb::SurvivalAbilityDTO>(text);
    return 0;
}
