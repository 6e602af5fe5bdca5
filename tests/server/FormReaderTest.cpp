#include <gtest/gtest.h>

#include <climits>

#include "server/FormReader.h"
#include "server/ServerOptions.h"
#include "server/Store.h"

namespace hb {
namespace {

struct IntCase {
    const char* text;
    int min;
    std::optional<int> expected;
};

TEST(ParseStrictInt, AcceptsOnlyPlainDecimalInRange) {
    const IntCase cases[] = {
        {"0", 0, 0},
        {"42", 0, 42},
        {"007", 0, 7},
        {"2147483647", 0, INT_MAX},
        {"2147483648", 0, std::nullopt},  // overflows 32 bits
        {"99999999999999999999", 0, std::nullopt},
        {"-1", 0, std::nullopt},  // no negatives where none make sense
        {"-1", -5, -1},
        {"-", -5, std::nullopt},
        {"+5", 0, std::nullopt},
        {" 5", 0, std::nullopt},
        {"5 ", 0, std::nullopt},
        {"5.0", 0, std::nullopt},
        {"1e3", 0, std::nullopt},
        {"0x10", 0, std::nullopt},
        {"", 0, std::nullopt},
        {"12abc", 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseStrictInt(c.text, c.min, INT_MAX), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(ParseStrictInt("6", 0, 5), std::nullopt);
    EXPECT_EQ(ParseStrictInt("5", 0, 5), 5);
}

TEST(FormReader, RefusesMissingRepeatedAndMalformedFields) {
    FormReader::Fields fields = {{"a", "1"},    {"b", "x"},     {"c", "1"},  {"c", "2"},
                                 {"w", "True"}, {"l", "False"}, {"y", "yes"}};
    {
        FormReader f(fields);
        EXPECT_EQ(f.Int("a", 0, 10), 1);
        EXPECT_EQ(f.Bool("w"), true);
        EXPECT_EQ(f.Bool("l"), false);
        EXPECT_TRUE(f.Ok());
    }
    // Only the game's own spelling: a client that writes anything else is not the game.
    for (const char* text : {"true", "false", "TRUE", "1", "True ", ""}) {
        FormReader::Fields one = {{"won", text}};
        FormReader f(one);
        EXPECT_FALSE(f.Bool("won").has_value()) << '"' << text << '"';
        EXPECT_FALSE(f.Ok()) << '"' << text << '"';
    }
    for (const char* name : {"b", "c", "missing"}) {
        FormReader f(fields);
        EXPECT_FALSE(f.Int(name, 0, 10).has_value());
        EXPECT_FALSE(f.Ok()) << name;
        EXPECT_NE(f.Problem().find(name), std::string::npos);
    }
    FormReader f(fields);
    EXPECT_FALSE(f.Bool("y").has_value());
    EXPECT_FALSE(f.Ok());
}

TEST(ParseFormFields, KeepsEveryPairAndDecodesLikeABrowser) {
    FormReader::Fields fields;
    ParseFormFields("id=5&id=5&nickname=Zero+Cool%21&&=orphan&flag&bad=%zz%4&pct=100%25", fields);
    EXPECT_EQ(fields.count("id"), 2u) << "an identical pair sent twice is still two";
    EXPECT_EQ(fields.find("nickname")->second, "Zero Cool!");
    EXPECT_EQ(fields.count(""), 0u) << "a pair with no name is dropped";
    EXPECT_EQ(fields.find("flag")->second, "");
    EXPECT_EQ(fields.find("bad")->second, "%zz%4") << "a broken escape stays as sent";
    EXPECT_EQ(fields.find("pct")->second, "100%");
    FormReader form(fields);
    EXPECT_FALSE(form.Int("id", 1, 10).has_value());
    EXPECT_NE(form.Problem().find("more than once"), std::string::npos);
}

TEST(ServerOptions, ParsesEveryOptionAndRefusesBadValues) {
    const char* good[] = {"hexbreach-server",
                          "--port",
                          "4000",
                          "--bind",
                          "0.0.0.0",
                          "--db",
                          "sqlite:x.db",
                          "--threads=8",
                          "--log-level",
                          "warn",
                          "--rate-limit",
                          "0",
                          "--content",
                          "/c",
                          "--db-connections",
                          "4",
                          "--identity",
                          "a1-B.c_"};
    auto parsed = ParseServerOptions(static_cast<int>(std::size(good)), good);
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->port, 4000);
    EXPECT_EQ(parsed.options->bind, "0.0.0.0");
    EXPECT_EQ(parsed.options->db, "sqlite:x.db");
    EXPECT_EQ(parsed.options->threads, 8);
    EXPECT_EQ(parsed.options->logLevel, LogSeverity::Warn);
    EXPECT_EQ(parsed.options->rateLimit, 0);
    EXPECT_EQ(parsed.options->contentDir, "/c");
    EXPECT_EQ(parsed.options->dbConnections, 4);
    EXPECT_EQ(parsed.options->identity, "a1-B.c_");

    const char* defaults[] = {"hexbreach-server"};
    auto d = ParseServerOptions(1, defaults);
    ASSERT_TRUE(d.options);
    EXPECT_EQ(d.options->port, 3030);
    EXPECT_EQ(d.options->bind, "127.0.0.1");
    EXPECT_GT(d.options->rateLimit, 0);

    const std::string tooLong(65, 'a');
    for (std::vector<const char*> bad : {std::vector<const char*>{"s", "--port", "70000"},
                                         {"s", "--port"},
                                         {"s", "--threads", "-3"},
                                         {"s", "--log-level", "loud"},
                                         {"s", "--identity", "two words"},
                                         {"s", "--identity", "x\"y"},
                                         {"s", "--identity", tooLong.c_str()},
                                         {"s", "--frobnicate"}}) {
        auto r = ParseServerOptions(static_cast<int>(bad.size()), bad.data());
        EXPECT_FALSE(r.options) << bad[1];
        EXPECT_FALSE(r.error.empty());
    }
    const char* help[] = {"s", "--help"};
    EXPECT_TRUE(ParseServerOptions(2, help).help);
}

TEST(RedactDatabaseUrl, HidesPasswordsOnly) {
    EXPECT_EQ(RedactDatabaseUrl("postgresql://hb:s3cret@db.local:5432/game"),
              "postgresql://hb:***@db.local:5432/game");
    EXPECT_EQ(RedactDatabaseUrl("postgresql://hb@db/game?password=s3cret&sslmode=require"),
              "postgresql://hb@db/game?password=***&sslmode=require");
    EXPECT_EQ(RedactDatabaseUrl("postgresql://hb@127.0.0.1:5/game"), "postgresql://hb@127.0.0.1:5/game");
    EXPECT_EQ(RedactDatabaseUrl("sqlite:/var/lib/hb.db"), "sqlite:/var/lib/hb.db");
}

}  // namespace
}  // namespace hb
