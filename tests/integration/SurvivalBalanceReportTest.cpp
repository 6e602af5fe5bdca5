// balance-survival's day on the server's own rules, from raids measured before: its section of
// docs/balance.md replaces the one there and leaves the story's part as it was.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/base/Files.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

// Runs the built command-line tool as a child process on files in a temporary directory, then
// checks the report it leaves there. The directory starts with a small set of measured raids and a
// report that already has a survival section. Counting headings and old text afterwards tells a
// replaced section from one that was merely appended.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search resumes one character further on, so overlapping matches count too: "aa" is found
    // twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(SurvivalBalanceReport, TheDayIsPlayedOnTheRulesAndOnlyTheSurvivalSectionIsRewritten) {
    const fs::path tool = fs::path(HB_BINARY_DIR) / "tools" / "hexbreach-tool";
    if (!fs::exists(tool)) GTEST_SKIP() << "hexbreach-tool is not built";
    std::string pattern = (fs::temp_directory_path() / "hexbreach-survival-report-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real directory name only after this
    // call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    // Won corporate raids that pay and give evidence, won hideout raids: the fame moves.
    ASSERT_FALSE(Files::WriteTextAtomic(dir / "measured.json", R"({"raids": [
        {"hideout": false, "difficulty": 1, "won": true, "seconds": 60, "currency": 40, "fame": 2, "evidence": 3},
        {"hideout": false, "difficulty": 1, "won": false, "seconds": 50, "currency": 0, "fame": 0, "evidence": 0},
        {"hideout": true, "difficulty": 0, "won": true, "seconds": 70, "currency": 0, "fame": 10, "evidence": 0}],
        "secondsToFirstHideout": [120], "playersWithoutHideout": 0})"));
    const std::string story = "# Balance\n\nThe story's part, as balance wrote it.\n";
    ASSERT_FALSE(
        Files::WriteTextAtomic(dir / "balance.md", story + "\n## Survival economy\n\nAn old section.\n"));

    const std::string command = tool.string() + " balance-survival --quiet --days 3 --from-measurement " +
                                (dir / "measured.json").string() + " --out " + (dir / "balance.md").string() +
                                " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
    // The output is read to its end before this, so the tool cannot block on a full pipe. pclose
    // returns a wait status, which must be unpacked; exit codes 0 and 3 both pass, and anything
    // else prints the captured output.
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3)) << output;

    const std::string report = Files::ReadText(dir / "balance.md").value_or("");
    // rfind from position 0 can match only at the very start, which makes this a prefix check.
    EXPECT_EQ(report.rfind(story, 0), 0u) << report;
    EXPECT_EQ(Count(report, "## Survival economy"), 1u);
    EXPECT_EQ(Count(report, "An old section."), 0u);
    // The three raids last 60 + 50 + 70 = 180 seconds and earn 40 in total; an hour holds 20 such
    // stretches, hence 800.
    EXPECT_NE(report.find("Per hour of play: **800 currency**"), std::string::npos)
        << "40 currency in 3 minutes of raids: " << report;
    EXPECT_NE(report.find("| 24 |"), std::string::npos) << "the top ten read through the whole day";
    EXPECT_NE(report.find("The newcomer reaches the top ten"), std::string::npos);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace hb
