#pragma once
// The replies' JSON text, written straight from the wire records, member for member in the
// order (and with the escaping) their to_json gives, compact. The hot routes answer tens of
// thousands of times a second: building a JSON tree for each reply cost more than the
// database. A test holds this writer to the records' own serialisation, byte for byte.

#include <string>
#include <string_view>

#include "net/ServerSurvivalPlayerInfoDTO.h"
#include "net/SurvivalAbilityDTO.h"

namespace hb {

struct RuleReply;

class ReplyWriter {
public:
    /// The ServerResponseDTO envelope of a rule's reply; the registration token, when the
    /// reply has one, goes last inside `playerData`.
    static std::string Envelope(const RuleReply& reply);
    /// A bare player record (the random-enemy reply).
    static std::string Player(const ServerSurvivalPlayerInfoDTO& player);

    static void AppendString(std::string& out, std::string_view text);
    static void AppendPlayer(std::string& out, const ServerSurvivalPlayerInfoDTO& player,
                             std::string_view token = {});
    static void AppendAbility(std::string& out, const SurvivalAbilityDTO& ability);
};

}  // namespace hb
