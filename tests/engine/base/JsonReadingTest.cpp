// The one JSON reading path: limits on size and nesting (refused with the source named,
// never crashing), and the problems a tolerant read lists.

#include "engine/base/Json.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "../TempFolder.h"
#include "support/HostileServer.h"

namespace hb {
namespace {

struct Ability {
    int id = 0;
    int level = 0;
};
HB_JSON_RECORD(Ability, id, level)

struct Player {
    int id = 0;
    std::string nickname;
    bool banned = false;
    std::vector<Ability> abilities;
    Ability favourite;
};
HB_JSON_RECORD(Player, id, nickname, banned, abilities, favourite)

std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

/// Restores the default limits after a test that changed them.
struct LimitsGuard {
    JsonLimits saved = GetJsonLimits();
    ~LimitsGuard() { SetJsonLimits(saved); }
};

// Before the limit, an object with a member nested this deep followed by another member
// overflowed the stack: the ordered object copies its first member recursively when it
// grows. That is the save file of the crash at every start, and a hostile server's reply.
TEST(JsonReadingTest, DeepNestingIsRefusedWithTheSourceNamedInsteadOfCrashing) {
    const std::string deepSave = "{\"x\":" + Nested(70000) + ",\"currencyCount\":5}";
    JsonParse parsed = ParseJsonText(deepSave, "player_data.json");
    EXPECT_FALSE(parsed);
    EXPECT_EQ(parsed.error, "player_data.json: nested deeper than 64 levels");
    EXPECT_FALSE(FromJsonText<Player>(test::DeepJsonText()).has_value());
}

TEST(JsonReadingTest, TheLimitsAreExactAndBracketsInStringsDoNotCount) {
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    const std::string deepInString =
        "{\"s\":\"" + std::string(500, '[') + "\\\"" + std::string(500, '{') + "\"}";
    const Case cases[] = {
        {"64 levels", Nested(64), true},
        {"65 levels", Nested(65), false},
        {"64 levels of objects",
         [] {
             std::string t;
             for (int i = 0; i < 63; ++i) t += "{\"a\":";
             t += "{}";
             for (int i = 0; i < 63; ++i) t += "}";
             return t;
         }(),
         true},
        {"brackets inside a string with an escaped quote", deepInString, true},
        {"siblings do not add up", "[" + std::string(200, ' ') + Nested(63) + "," + Nested(63) + "]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseJson(c.text).has_value(), c.accepted);
    }
}

TEST(JsonReadingTest, TextOverTheSizeLimitIsRefusedAndTheLimitIsASetting) {
    LimitsGuard guard;
    const std::string list = "[1,1]";
    EXPECT_TRUE(ParseJson(list));
    SetJsonLimits({.maxBytes = 4, .maxDepth = 64});
    JsonParse refused = ParseJsonText(list, "GET http://127.0.0.1:3030/topten");
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error, "GET http://127.0.0.1:3030/topten: 5 bytes, more than the limit of 4");
    SetJsonLimits({.maxBytes = 1 << 20, .maxDepth = 2});
    EXPECT_FALSE(ParseJson("[[[]]]"));
    EXPECT_TRUE(ParseJson("[[]]"));
}

TEST(JsonReadingTest, AFileOverTheLimitIsNotReadAndErrorsNameTheFile) {
    LimitsGuard guard;
    test::TempFolder tmp;
    const auto file = tmp.Path() / "levels_data.json";
    const std::string text = "{\"allGameLevels\": [" + std::string(100, ' ') + "]}";
    std::ofstream(file) << text;
    EXPECT_TRUE(ReadJsonFile(file));
    SetJsonLimits({.maxBytes = 50, .maxDepth = 64});
    EXPECT_EQ(ReadJsonFile(file).error,
              "levels_data.json: " + std::to_string(text.size()) + " bytes, more than the limit of 50");
    std::ofstream(file) << "{\"allGameLevels\": [";
    EXPECT_EQ(ReadJsonFile(file).error, "levels_data.json: not valid JSON");
}

TEST(JsonReadingTest, ATolerantReadListsEveryValueItSkippedByPath) {
    const std::string text = R"({
        "id": 4294967296, "nickname": 12, "banned": "no",
        "abilities": [{"id": 1, "level": 2}, {"id": 2, "level": 1.5}, 7],
        "favourite": {"id": null, "level": 3},
        "unknown": {"ignored": true}})";
    std::vector<JsonProblem> problems;
    std::optional<Player> p;
    {
        JsonProblemScope scope(problems);
        p = FromJsonText<Player>(text);
    }
    ASSERT_TRUE(p);
    // Readable values are kept; the rest keep their initial values.
    EXPECT_EQ(p->id, 0);
    EXPECT_EQ(p->nickname, "");
    ASSERT_EQ(p->abilities.size(), 3u);
    EXPECT_EQ(p->abilities[0].level, 2);
    EXPECT_EQ(p->abilities[1].id, 2);
    EXPECT_EQ(p->favourite.level, 3);

    std::vector<std::string> texts;
    for (const JsonProblem& problem : problems) texts.push_back(problem.Text());
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "id is out of range (4294967296)",
                         "nickname should be a string, found an integer",
                         "banned should be a boolean, found a string",
                         "abilities[1].level should be an integer, found 1.5",
                         "abilities[2] should be an object, found an integer",
                         "favourite.id should be an integer, found null",
                     }));

    // Outside a scope the record reads the same.
    EXPECT_EQ(ToJsonText(*FromJsonText<Player>(text)), ToJsonText(*p));
}

struct Badge {
    int id = 0;
    int level = 0;
    std::string label;
    static constexpr std::array<std::string_view, 1> kOptionalMembers{"label"};
};
HB_JSON_RECORD(Badge, id, level, label)

struct Holder {
    int id = 0;
    std::vector<Badge> badges;
};
HB_JSON_RECORD(Holder, id, badges)

// Inside a scope a member absent from the text is listed too, at its path, unless its
// record calls it optional; an unknown member is never a problem.
TEST(JsonReadingTest, AbsentMembersAreListedUnlessTheirRecordCallsThemOptional) {
    const std::string text =
        R"({"ib": 3, "badges": [{"id": 1, "level": 2}, {"id": 2, "lvel": 4, "label": "x"}]})";
    std::vector<JsonProblem> problems;
    std::optional<Holder> h;
    {
        JsonProblemScope scope(problems);
        h = FromJsonText<Holder>(text);
    }
    ASSERT_TRUE(h);
    EXPECT_EQ(h->badges[1].level, 0);
    std::vector<std::string> texts;
    for (const JsonProblem& problem : problems) {
        texts.push_back(problem.Text());
        EXPECT_TRUE(problem.absent);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"id is missing", "badges[1].level is missing"}));
}

}  // namespace
}  // namespace hb
