// hexbreach-tool maze, run as a person runs it: its JSON must be the level the
// generator makes for the same seed and record.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "GridTestSupport.h"

namespace hb {
namespace {

const std::string kTool = HB_BINARY_DIR "/tools/hexbreach-tool";

// The exit code is -1 when the tool could not be started or did not end by a normal exit; out
// holds its standard output only.
struct ToolRun {
    int exitCode;
    std::string out;
};

// Runs the tool through a shell and drops its error output, so messages there cannot mix with the
// JSON. The pipe is read to its end before pclose, which waits for the tool and returns the
// status.
ToolRun RunTool(const std::string& arguments) {
    ToolRun run{-1, {}};
    FILE* pipe = popen((kTool + " maze " + arguments + " 2>/dev/null").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The size check on j makes an added or dropped top-level key fail. Cells and links are compared
// by index, so their order is part of the result.
void ExpectJsonIsTheLevel(const nlohmann::json& j, const GridGenerationData& d) {
    ASSERT_EQ(j.size(), 4u);
    EXPECT_EQ(j.at("startGrid"), nlohmann::json::array({d.startNodeHex.q, d.startNodeHex.r}));
    EXPECT_EQ(j.at("maxStep"), d.maxStep);
    const auto& cells = j.at("cells");
    ASSERT_EQ(cells.size(), d.inMazeWithStepsModel.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        const HexModel& m = d.inMazeWithStepsModel[i];
        // The tool writes cells relative to the start, so the start is subtracted from the model's
        // grid position. A start at (3, 2) and a cell at (5, 2) give q = 2 and r = 0.
        EXPECT_EQ(cells[i].at("q"), m.hex.q - d.startNodeHex.q);
        EXPECT_EQ(cells[i].at("r"), m.hex.r - d.startNodeHex.r);
        EXPECT_EQ(cells[i].at("step"), m.step);
        EXPECT_EQ(cells[i].at("type"), std::string(NodeTypeName(m.nodeType)));
        EXPECT_EQ(cells[i].at("level"), m.nodeLevel);
    }
    const auto& links = j.at("connectors");
    ASSERT_EQ(links.size(), d.connectors.size());
    for (size_t i = 0; i < links.size(); ++i) {
        // Connectors are already relative to the start in the grid data and are compared as they
        // are.
        EXPECT_EQ(links[i].at("first"),
                  nlohmann::json::array({d.connectors[i].first.q, d.connectors[i].first.r}));
        EXPECT_EQ(links[i].at("second"),
                  nlohmann::json::array({d.connectors[i].second.q, d.connectors[i].second.r}));
    }
}

class MazeTool : public ::testing::Test {
protected:
    // A skip raised in SetUp also keeps the test body from running, so a build without the tools
    // does not fail.
    void SetUp() override {
        if (!std::filesystem::exists(kTool)) GTEST_SKIP() << "hexbreach-tool is not built";
    }
};

TEST_F(MazeTool, JsonIsTheGeneratedStoryLevel) {
    const ToolRun run = RunTool(
        "--width 12 --height 7 --seed 42 --security 2 --security-l2 1 --spider 1 --vuln 2 "
        "--vuln-l3 1 --resource 3 --resource-l2 1 --format json");
    ASSERT_EQ(run.exitCode, 0);
    // With exceptions turned off, bad JSON gives a discarded value, and the message can then show
    // what the tool printed.
    const auto j = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << run.out;
    LevelSO level = test::StoryLevel(12, 7);
    level.securityNodesCount = 2, level.securityNodesL2Count = 1, level.spiderNodesCount = 1;
    level.vulnerabilityNodesCount = 2, level.vulnerabilityNodesL3Count = 1;
    level.resourceNodesCount = 3, level.resourceNodesL2Count = 1;
    ExpectJsonIsTheLevel(j, test::Generate(42, level));
}

TEST_F(MazeTool, JsonIsTheGeneratedSurvivalLevel) {
    // No size is given here or in the record below, so both sides must fall back to the same
    // survival defaults.
    const ToolRun run = RunTool("--mode survival --seed 5 --evidence 3 --security 1 --format json");
    ASSERT_EQ(run.exitCode, 0);
    const auto j = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << run.out;
    SurvivalLevelSO level;
    level.evidenceNodesCount = 3, level.securityNodesCount = 1;
    ExpectJsonIsTheLevel(j, test::GenerateSurvival(5, level));
}

TEST_F(MazeTool, DrawingsAndRefusals) {
    // Without a format the tool prints the text drawing, which names its seed and marks the start.
    const ToolRun ascii = RunTool("--seed 3");
    EXPECT_EQ(ascii.exitCode, 0);
    EXPECT_NE(ascii.out.find("seed 3"), std::string::npos);
    EXPECT_NE(ascii.out.find('S'), std::string::npos);

    const std::string svgPath = std::filesystem::temp_directory_path() / "hexbreach-maze-test.svg";
    const ToolRun svg = RunTool("--seed 3 --format svg --out " + svgPath);
    EXPECT_EQ(svg.exitCode, 0);
    std::ifstream file(svgPath);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Searching backwards from position 0 can match only at the very beginning, so nothing may
    // precede the svg tag.
    EXPECT_EQ(text.rfind("<svg", 0), 0u);
    EXPECT_NE(text.find("<polygon"), std::string::npos);
    std::filesystem::remove(svgPath);

    // Bad values, an unknown option and a missing value all end with 2; a level that cannot be
    // found ends with 1.
    for (const char* bad : {"--width ten", "--mode arcade", "--format png", "--no-such-option", "--seed"})
        EXPECT_EQ(RunTool(bad).exitCode, 2) << bad;
    EXPECT_EQ(RunTool("--level 99999 --content " HB_SOURCE_DIR "/content").exitCode, 1);
}

}  // namespace
}  // namespace hb
