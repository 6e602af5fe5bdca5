/*
 * Checks that analytics events reach a JSON-lines file and that the process-wide sink can be
 * swapped. The first test points the persistent data folder at a temporary one, reports two events
 * and parses the file back. The second routes a report through a local recorder, then restores the
 * default.
 */
#include "engine/platform/AnalyticsSink.h"

#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/base/Files.h"

namespace hb {
namespace {

// A missing file reads as empty text and yields no lines, so the caller's size assertion reports
// it.
std::vector<Json> Lines(const std::filesystem::path& file) {
    std::vector<Json> out;
    std::istringstream in(Files::ReadText(file).value_or(""));
    for (std::string line; std::getline(in, line);) out.push_back(*ParseJson(line));
    return out;
}

TEST(AnalyticsSinkTest, AppendsOneJsonLinePerEventInTheDataFolder) {
    test::TempFolder tmp;
    Files::SetPersistentDataPath(tmp.Path());
    JsonLinesAnalyticsSink sink;
    Json finished = Json::object();
    finished["levelId"] = "12";
    finished["withVictory"] = true;
    sink.Report("levelFinished", finished);
    sink.Report("gameFinished", Json::object());
    // The data path is process-wide, so it is reset before the assertions, where ASSERT_EQ could
    // return early.
    Files::SetPersistentDataPath({});

    const auto lines = Lines(tmp.Path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "levelFinished");
    EXPECT_EQ(lines[0]["parameters"].dump(), R"({"levelId":"12","withVictory":true})");
    EXPECT_TRUE(std::regex_match(lines[0]["time"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
    EXPECT_EQ(lines[1]["event"], "gameFinished");
    EXPECT_EQ(lines[1]["parameters"], Json::object());
}

TEST(AnalyticsSinkTest, TheProcessSinkCanBeReplaced) {
    struct Recorder : AnalyticsSink {
        std::vector<std::string> events;
        void Report(std::string_view name, const Json&) override { events.emplace_back(name); }
    } recorder;
    Analytics::SetSink(&recorder);
    Analytics::Sink().Report("progressReseted", Json::object());
    // Null brings back the JSON-lines sink, and must be set before the local recorder goes out of
    // scope.
    Analytics::SetSink(nullptr);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"progressReseted"}));
    EXPECT_NE(dynamic_cast<JsonLinesAnalyticsSink*>(&Analytics::Sink()), nullptr);
}

}  // namespace
}  // namespace hb
