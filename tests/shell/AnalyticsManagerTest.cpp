// Usage analytics: every report's event name and parameters, in the order given.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/base/Json.h"
#include "engine/platform/AnalyticsSink.h"
#include "shell/AnalyticsManager.h"

namespace hb {
namespace {

// Flattens each report into one string, so a single comparison covers the event name, the
// parameters and their values; the vector keeps the order of the calls.
class RecordingSink final : public AnalyticsSink {
public:
    std::vector<std::string> reports;  // name, a space, the parameters as compact JSON
    void Report(std::string_view eventName, const Json& parameters) override {
        // The name arrives as a string_view, so it is copied into a std::string that can be
        // appended to and kept after the call returns.
        reports.push_back(std::string(eventName) + " " + DumpJson(parameters, false));
    }
};

// Each test gets its own sink, world and component, but the sink is installed through a static
// call, so it has to be taken out again after every test.
class AnalyticsManagerTest : public ::testing::Test {
protected:
    RecordingSink sink;
    World world;
    AnalyticsManager* analytics = nullptr;
    void SetUp() override {
        Analytics::SetSink(&sink);
        analytics = &world.CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
    }
    // Runs before the fixture's members are destroyed, so no pointer to the dead sink stays
    // installed for later tests.
    void TearDown() override { Analytics::SetSink(nullptr); }
};

TEST_F(AnalyticsManagerTest, EachOperationReportsItsEventWithItsParametersInOrder) {
    struct Case {
        std::function<void()> report;
        const char* expected;
    };
    // The lambdas only run in the loop below; building the table reports nothing.
    const std::vector<Case> cases = {
        {[&] { analytics->LevelStarted("7"); }, R"(levelStarted {"levelId":"7"})"},
        {[&] { analytics->LevelFinished("12", true); },
         R"(levelFinished {"levelId":"12","withVictory":true})"},
        {[&] { analytics->LevelFinished("3", false); },
         R"(levelFinished {"levelId":"3","withVictory":false})"},
        {[&] { analytics->UpgradeBought("200"); }, R"(upgradeBought {"upgradeBought":"200"})"},
        {[&] { analytics->ActiveAbilityUsed("5"); }, R"(activeAbilityUsed {"activeAbilityUsed":"5"})"},
        {[&] { analytics->AddScaleButtonClick(true); }, R"(scaleClicked {"isEnlarging":true})"},
        {[&] { analytics->AddScaleButtonClick(false); }, R"(scaleClicked {"isEnlarging":false})"},
        {[&] { analytics->GameFinished(); }, "gameFinished {}"},
        {[&] { analytics->ProgressReseted(); }, "progressReseted {}"},
    };
    for (const Case& c : cases) {
        // Drops the previous case's report, so the size check catches a call that reports twice or
        // not at all, and guards front() against an empty vector.
        sink.reports.clear();
        c.report();
        ASSERT_EQ(sink.reports.size(), 1u) << c.expected;
        EXPECT_EQ(sink.reports.front(), c.expected);
    }
}

TEST_F(AnalyticsManagerTest, GameModesAreReportedByName) {
    // 1 to 3 have names; 0, 4 and -1, just outside that range, must still report, as "None".
    // Nothing is cleared between calls, so the comparison also proves one report per call, in call
    // order.
    for (int mode : {1, 2, 3, 0, 4, -1}) analytics->GameModeChoosen(mode);
    EXPECT_EQ(sink.reports, (std::vector<std::string>{
                                R"(gameModeChoosen {"gameMod":"Story"})",
                                R"(gameModeChoosen {"gameMod":"StoryEasy"})",
                                R"(gameModeChoosen {"gameMod":"Multypleer"})",
                                R"(gameModeChoosen {"gameMod":"None"})",
                                R"(gameModeChoosen {"gameMod":"None"})",
                                R"(gameModeChoosen {"gameMod":"None"})",
                            }));
}

}  // namespace
}  // namespace hb
