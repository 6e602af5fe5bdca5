/*
 * Wraps nlohmann parsing and dumping so that malformed text becomes nullopt and invalid UTF-8 is
 * replaced, without exceptions.
 */
#include "engine/Json.h"

namespace hb {

std::optional<Json> ParseJson(std::string_view text) {
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

std::string DumpJson(const Json& value, bool pretty) {
    // An indent of -1 writes everything on one line.
    return value.dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace hb
