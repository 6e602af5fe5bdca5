/*
 * Checks that a LogCapture records the lines logged during its lifetime with their exact text and
 * level. Captures may nest, and the outer one still gets what the inner one records.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

TEST(LogTest, CaptureKeepsExactTextAndLevel) {
    LogCapture capture;
    // Braces and percent signs must come through untouched, as the message is plain text and not a
    // format.
    Log::Info("plain {} line with braces %s");
    Log::Trace("GetPlayerData success");
    Log::Error("PostPlayerData error: Connection");
    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_TRUE(capture.Contains("plain {} line with braces %s", LogLevel::Info));
    EXPECT_TRUE(capture.Contains("GetPlayerData success", LogLevel::Trace));
    EXPECT_TRUE(capture.Contains("PostPlayerData error: Connection", LogLevel::Error));
    EXPECT_FALSE(capture.Contains("PostPlayerData error: Connection", LogLevel::Info));
    EXPECT_FALSE(capture.Contains("PostPlayerData error", LogLevel::Error));  // exact, not a prefix
    EXPECT_TRUE(capture.ContainsFragment("error: Conn"));
    EXPECT_FALSE(capture.ContainsFragment("nothing like this"));
}

TEST(LogTest, CapturesNestAndEachSeesWhatWasLoggedWhileItLived) {
    LogCapture outer;
    Log::Info("before");
    {
        // Starts empty, so it misses "before", and it is gone by the time "after" is logged.
        LogCapture inner;
        Log::Info("during");
        ASSERT_EQ(inner.Lines().size(), 1u);
        EXPECT_EQ(inner.Lines()[0].text, "during");
    }
    Log::Info("after");
    ASSERT_EQ(outer.Lines().size(), 3u);
    EXPECT_EQ(outer.Lines()[1].text, "during");
    EXPECT_EQ(outer.Lines()[2].text, "after");
}

TEST(LogTest, ConsoleLevelDoesNotFilterCaptures) {
    LogCapture capture;
    Log::SetConsoleLevel(LogLevel::Error);
    Log::Trace("quiet on the console");
    // The level is shared by the process, so it is set to Info again for the tests that follow.
    Log::SetConsoleLevel(LogLevel::Info);
    EXPECT_TRUE(capture.Contains("quiet on the console", LogLevel::Trace));
}

}  // namespace
}  // namespace hb
