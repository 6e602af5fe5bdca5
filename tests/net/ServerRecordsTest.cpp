/*
 * Pins how the server records turn JSON into structs and back. Reading is tolerant: an unknown
 * member is passed over, an absent one keeps its default, and text that is not JSON gives an empty
 * result instead of a record. Writing is fixed: a record lists its untouched members too, in a set
 * order.
 */
#include <gtest/gtest.h>

#include "net/ServerResponseDTO.h"
#include "net/ServerSurvivalPlayerInfoListDTO.h"

namespace hb {
namespace {

TEST(ServerRecords, ReadTheServersRepliesTolerantly) {
    auto reply = ServerResponseDTO::CreateFromJSON(R"({
        "status": "success",
        "playerData": {"id": 7, "nickname": "Zero_Cool", "currencyAmount": 250, "fameAmount": 12,
                       "evidenceAmount": 2, "purchasedAbilities": [{"id": 3, "currencyCost": 120, "level": 2}],
                       "token": "ignored by this record"},
        "allUsers": [{"id": 7, "nickname": "Zero_Cool", "fameAmount": 12}],
        "somethingNew": true})");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, "success");
    EXPECT_EQ(reply->playerData.id, 7);
    EXPECT_EQ(reply->playerData.currencyAmount, 250);
    ASSERT_EQ(reply->playerData.purchasedAbilities.size(), 1u);
    EXPECT_EQ(reply->playerData.purchasedAbilities[0].level, 2);
    ASSERT_EQ(reply->allUsers.size(), 1u);
    EXPECT_TRUE(reply->allAbilities.empty());
    // The reply has no corporateLevel, so the nested record stays at its defaults.
    EXPECT_EQ(reply->corporateLevel.gridWidth, 0);

    EXPECT_FALSE(ServerResponseDTO::CreateFromJSON(""));
    EXPECT_FALSE(ServerSurvivalPlayerInfoDTO::CreateFromJSON("not json"));
    auto list = ServerSurvivalPlayerInfoListDTO::CreateFromJSON(R"({"allUsers": [{"id": 1}, {"id": 2}]})");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->allUsers.size(), 2u);
}

TEST(ServerRecords, WriteMembersInDeclarationOrder) {
    ServerSurvivalPlayerInfoDTO p;
    p.id = 1;
    p.nickname = "N";
    EXPECT_EQ(
        ToJsonText(p, false),
        R"({"id":1,"nickname":"N","currencyAmount":0,"purchasedAbilities":[],"fameAmount":0,"evidenceAmount":0})");
    ServerSurvivalLevelDTO level;
    std::string text = ToJsonText(level, false);
    // Offsets in the text stand for member order, a smaller one meaning an earlier member.
    EXPECT_LT(text.find("\"titleRu\""), text.find("\"descriptionRu\""));
    EXPECT_LT(text.find("\"gridHeight\""), text.find("\"evidenceNodesCount\""));
}

}  // namespace
}  // namespace hb
