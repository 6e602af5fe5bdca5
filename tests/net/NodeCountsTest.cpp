// The eleven node counts of a level are declared once and shared by the story level, the
// survival blueprint, the server's corporate level and the generator. Their JSON must not
// change: the same names, in the same places, the same bytes, in the content files, the
// save files and the server's replies.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Json.h"
#include "net/ServerResponseDTO.h"
#include "net/ServerSurvivalLevelDTO.h"
#include "persistence/ContentJson.h"
#include "persistence/LevelSO.h"
#include "persistence/SurvivalLevelSO.h"

namespace hb {
namespace {

// Counts 1 to 11 in declaration order, so a field out of place shows.
template <class Record>
void NumberTheCounts(Record& r) {
    // Each member gets a different number, so two members swapped in a record's JSON code produce
    // wrong text in the tests below, where equal values would hide the swap. evidenceNodesCount is
    // not one of the eleven, so the tests set it to 12 themselves on the records that have it.
    r.securityNodesCount = 1, r.securityNodesL2Count = 2, r.securityNodesL3Count = 3, r.spiderNodesCount = 4;
    r.vampireNodesCount = 5, r.vulnerabilityNodesCount = 6, r.vulnerabilityNodesL2Count = 7;
    r.vulnerabilityNodesL3Count = 8, r.resourceNodesCount = 9, r.resourceNodesL2Count = 10;
    r.resourceNodesL3Count = 11;
}

// This must stay in step with NumberTheCounts in both order and values. It has no braces and no
// comma at either end, so the texts built around it supply their own.
constexpr const char* kCounts =
    R"("securityNodesCount":1,"securityNodesL2Count":2,"securityNodesL3Count":3,"spiderNodesCount":4,)"
    R"("vampireNodesCount":5,"vulnerabilityNodesCount":6,"vulnerabilityNodesL2Count":7,)"
    R"("vulnerabilityNodesL3Count":8,"resourceNodesCount":9,"resourceNodesL2Count":10,"resourceNodesL3Count":11)";

TEST(NodeCounts, EveryRecordWritesTheSameBytesAsBefore) {
    LevelSO story;
    // Members left unset here still appear in the expected text, so the test pins the defaults as
    // well: actId comes out as 1, empty lists as [] and an unset dialog as null.
    story.id = 4;
    story.title = "Relay";
    NumberTheCounts(story);
    story.gridWidth = 12, story.gridHeight = 7;
    EXPECT_EQ(
        ToJsonText(story, false),
        std::string(R"({"id":4,"actId":1,"title":"Relay","description":"","titleRU":"","descriptionRU":"",)"
                    R"("isComplete":false,"isAvailable":false,"isUnlocked":false,"isAlwaysVictory":false,)"
                    R"("blockedForThisRun":false,"nextLevels":[],"afterLevelDoneDialog":null,)"
                    R"("afterLevelDoneThroughDialogs":[],"levelToBlockForThisRun":[],)") +
            kCounts +
            R"(,"gridWidth":12,"gridHeight":7,"alertBudgetBonus":0,"blackoutText":"","blackoutTextRU":""})");

    SurvivalLevelSO blueprint;
    NumberTheCounts(blueprint);
    // evidenceNodesCount comes right after the shared counts here but after the grid size in the
    // corporate level below, so it cannot join the shared run without moving bytes in one of them.
    blueprint.evidenceNodesCount = 12, blueprint.gridWidth = 5, blueprint.gridHeight = 6, blueprint.level = 2;
    EXPECT_EQ(
        ToJsonText(blueprint, false),
        "{" + std::string(kCounts) +
            R"(,"evidenceNodesCount":12,"gridWidth":5,"gridHeight":6,"title":"","description":"",)"
            R"("titleRU":"","descriptionRU":"","isHideoutLevel":false,"isCorporateLevel":false,"level":2})");

    ServerSurvivalLevelDTO corporate;
    // The Cyrillic title must come out as plain UTF-8, not as escapes. This record spells its keys
    // titleRu and descriptionRu, while the other two write titleRU and descriptionRU.
    corporate.id = 9, corporate.level = 3, corporate.titleRu = "Банк";
    NumberTheCounts(corporate);
    corporate.gridWidth = 8, corporate.gridHeight = 9, corporate.evidenceNodesCount = 12;
    EXPECT_EQ(
        ToJsonText(corporate, false),
        std::string(R"({"id":9,"level":3,"title":"","description":"","titleRu":"Банк","descriptionRu":"",)") +
            kCounts + R"(,"gridWidth":8,"gridHeight":9,"evidenceNodesCount":12})");
}

TEST(NodeCounts, AServerReplyReadsAndWritesBackByteForByte) {
    const std::string reply =
        R"({"status":"success","playerData":{"id":7,"nickname":"Zero_Cool","currencyAmount":250,)"
        R"("purchasedAbilities":[],"fameAmount":12,"evidenceAmount":2},"allUsers":[],"allAbilities":[],)"
        R"("corporateLevel":{"id":9,"level":3,"title":"Bank","description":"A bank","titleRu":"Банк",)"
        R"("descriptionRu":"Банк",)" +
        std::string(kCounts) + R"(,"gridWidth":8,"gridHeight":9,"evidenceNodesCount":12}})";
    const auto read = ServerResponseDTO::CreateFromJSON(reply);
    ASSERT_TRUE(read);
    // Comparing bytes alone would miss two members swapped the same way on reading and on writing.
    // These checks tie a value to its member: 8 is the eighth count, 12 the separate evidence
    // count.
    EXPECT_EQ(read->corporateLevel.vulnerabilityNodesL3Count, 8);
    EXPECT_EQ(read->corporateLevel.evidenceNodesCount, 12);
    EXPECT_EQ(ToJsonText(*read, false), reply);
}

Json ReadContent(const char* file) {
    std::ifstream in(std::string(HB_SOURCE_DIR "/content/") + file);
    // The extra parentheses around the first iterator keep this line from being parsed as a
    // function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseJson(text).value_or(Json());
}

TEST(NodeCounts, TheShippedLevelsReadAndWriteBackUnchanged) {
    const Json levels = ReadContent("levels.json").value("allGameLevels", Json::array());
    // Without this check an empty list would skip the loop and the test would pass having compared
    // nothing.
    ASSERT_FALSE(levels.empty());
    for (const Json& original : levels) {
        SCOPED_TRACE(original.dump());
        LevelSO level;
        from_json(original, level);
        Json written;
        to_json(written, level);
        // References come back as ids once the database resolves them; everything else
        // must come back as it was, in the same order.
        std::vector<std::string> keys, writtenKeys;
        // Comparing the key lists as vectors catches a lost key, an added key and a changed order
        // in one step. The four reference keys are included, since only their values may differ.
        for (const auto& [key, value] : original.items()) keys.push_back(key);
        for (const auto& [key, value] : written.items()) writtenKeys.push_back(key);
        EXPECT_EQ(writtenKeys, keys);
        for (const auto& [key, value] : original.items()) {
            const bool reference = key == "nextLevels" || key == "afterLevelDoneDialog" ||
                                   key == "afterLevelDoneThroughDialogs" || key == "levelToBlockForThisRun";
            if (!reference) {
                EXPECT_EQ(written.at(key), value) << key;
            }
        }
    }
    const Json blueprints = ReadContent("survival_levels.json").value("allSurvivalLevels", Json::array());
    ASSERT_FALSE(blueprints.empty());
    for (const Json& original : blueprints) {
        SurvivalLevelSO blueprint;
        from_json(original, blueprint);
        Json written;
        to_json(written, blueprint);
        // Blueprints need no exception for references, so the whole text is compared, which covers
        // key order and values together.
        EXPECT_EQ(written.dump(), original.dump());
    }
}

}  // namespace
}  // namespace hb
