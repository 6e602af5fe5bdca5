#include "server/ReplyWriter.h"

#include <charconv>

#include "engine/base/Json.h"
#include "net/ServerResponseDTO.h"
#include "net/ServerSurvivalLevelDTO.h"
#include "server/GameRules.h"

namespace hb {

namespace {

void AppendInt(std::string& out, long long value) {
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

/// Every reply carries an empty corporate level; its text never changes.
const std::string& EmptyCorporateLevel() {
    static const std::string text = [] {
        Json j;
        to_json(j, ServerSurvivalLevelDTO{});
        return DumpJson(j, false);
    }();
    return text;
}

}  // namespace

void ReplyWriter::AppendString(std::string& out, std::string_view text) {
    bool plain = true;
    for (unsigned char c : text) {
        if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) {
            plain = false;
            break;
        }
    }
    if (plain) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    // Anything beyond plain ASCII goes through the JSON library: its escaping and its
    // treatment of broken UTF-8 are the reference.
    out += DumpJson(Json(std::string(text)), false);
}

void ReplyWriter::AppendAbility(std::string& out, const SurvivalAbilityDTO& a) {
    out += "{\"id\":";
    AppendInt(out, a.id);
    out += ",\"currencyCost\":";
    AppendInt(out, a.currencyCost);
    out += ",\"level\":";
    AppendInt(out, a.level);
    out += '}';
}

void ReplyWriter::AppendPlayer(std::string& out, const ServerSurvivalPlayerInfoDTO& p,
                               std::string_view token) {
    out += "{\"id\":";
    AppendInt(out, p.id);
    out += ",\"nickname\":";
    AppendString(out, p.nickname);
    out += ",\"currencyAmount\":";
    AppendInt(out, p.currencyAmount);
    out += ",\"purchasedAbilities\":[";
    for (size_t i = 0; i < p.purchasedAbilities.size(); ++i) {
        if (i) out += ',';
        AppendAbility(out, p.purchasedAbilities[i]);
    }
    out += "],\"fameAmount\":";
    AppendInt(out, p.fameAmount);
    out += ",\"evidenceAmount\":";
    AppendInt(out, p.evidenceAmount);
    if (!token.empty()) {
        out += ",\"token\":";
        AppendString(out, token);
    }
    out += '}';
}

std::string ReplyWriter::Envelope(const RuleReply& r) {
    std::string out;
    out.reserve(640 + 160 * (r.users.size() + r.abilities.size()));
    out += "{\"status\":";
    AppendString(out, r.status);
    out += ",\"playerData\":";
    AppendPlayer(out, r.player ? *r.player : ServerSurvivalPlayerInfoDTO{}, r.token);
    out += ",\"allUsers\":[";
    for (size_t i = 0; i < r.users.size(); ++i) {
        if (i) out += ',';
        AppendPlayer(out, r.users[i]);
    }
    out += "],\"allAbilities\":[";
    for (size_t i = 0; i < r.abilities.size(); ++i) {
        if (i) out += ',';
        AppendAbility(out, r.abilities[i]);
    }
    out += "],\"corporateLevel\":";
    out += EmptyCorporateLevel();
    out += '}';
    return out;
}

std::string ReplyWriter::Player(const ServerSurvivalPlayerInfoDTO& player) {
    std::string out;
    out.reserve(160);
    AppendPlayer(out, player);
    return out;
}

}  // namespace hb
