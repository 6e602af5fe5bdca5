#include <gtest/gtest.h>

#include "engine/base/Json.h"
#include "net/ServerResponseDTO.h"
#include "server/GameRules.h"
#include "server/ReplyWriter.h"

namespace hb {
namespace {

/// What the wire records' own serialisation gives.
template <class T>
std::string Reference(const T& record) {
    Json j;
    to_json(j, record);
    return DumpJson(j, false);
}

ServerSurvivalPlayerInfoDTO Sample(std::string nickname) {
    ServerSurvivalPlayerInfoDTO p;
    p.id = 2147483647;
    p.nickname = std::move(nickname);
    p.currencyAmount = 1234;
    p.fameAmount = 0;
    p.evidenceAmount = 7;
    p.purchasedAbilities = {{0, 100, 3}, {9, 300, 1}};
    return p;
}

TEST(ReplyWriter, WritesExactlyWhatTheRecordsSerialiseTo) {
    for (const char* nickname :
         {"Zero_Cool", "Хакер_Два", "", "quote\"back\\slash", "ctl\x01\n\t", "bad\xC3"}) {
        ServerSurvivalPlayerInfoDTO p = Sample(nickname);
        EXPECT_EQ(ReplyWriter::Player(p), Reference(p)) << nickname;

        RuleReply reply;
        reply.player = p;
        reply.users = {p, Sample("other")};
        reply.abilities = {{1, 150, 0}, {2, 200, 0}};
        ServerResponseDTO dto;
        dto.status = "success";
        dto.playerData = p;
        dto.allUsers = reply.users;
        dto.allAbilities = reply.abilities;
        EXPECT_EQ(ReplyWriter::Envelope(reply), Reference(dto)) << nickname;
    }
    RuleReply refused;
    refused.status = status::kInsufficientFunds;
    ServerResponseDTO empty;
    empty.status = "insufficient_funds";
    EXPECT_EQ(ReplyWriter::Envelope(refused), Reference(empty));
}

TEST(ReplyWriter, PutsTheRegistrationTokenLastInThePlayer) {
    RuleReply r;
    r.player = Sample("New_One");
    r.token = "ab12";
    auto parsed = ParseJson(ReplyWriter::Envelope(r));
    ASSERT_TRUE(parsed);
    const Json& p = (*parsed)["playerData"];
    EXPECT_EQ(p["token"], "ab12");
    EXPECT_EQ(std::prev(p.end()).key(), "token");
    auto read = ServerResponseDTO::CreateFromJSON(ReplyWriter::Envelope(r));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->playerData.nickname, "New_One");
}

}  // namespace
}  // namespace hb
