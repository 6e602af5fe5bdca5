// hexbreach-tool maze: generates a level as the level scene would, without a scene, and
// prints it as a terminal drawing, as JSON, or as an SVG picture.
//
// Sections: options; the level record; ASCII; JSON; SVG; the command.

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/base/Files.h"
#include "grid/GridGenerationData.h"
#include "grid/Hex.h"
#include "grid/MazeGenerator.h"
#include "persistence/ContentDatabase.h"
#include "persistence/LevelSO.h"
#include "persistence/SurvivalLevelSO.h"
#include "tools/ArgReader.h"
#include "tools/ToolCommand.h"

namespace hb::tool {
namespace {

// ---- Options ----

enum class Format { Ascii, Json, Svg };

/// The node counts and size a person may set; each names the level record's field.
struct CountFlag {
    // Spelled with its dashes, because the same text is matched against the argument and used as
    // the key in MazeOptions::counts.
    const char* flag;
    int LevelSO::*story;  // nullptr: not a story level field
    // Must be set in every row: Settings applies it without a null test, unlike the story pointer.
    int SurvivalLevelSO::*survival;
};

// The table drives both parsing and Settings, so a new row is enough to make a count flag work.
// The list in PrintHelp is separate text and has to be extended by hand. The vector is built on
// the first call and shared afterwards.
const std::vector<CountFlag>& CountFlags() {
    static const std::vector<CountFlag> flags = {
        {"--width", &LevelSO::gridWidth, &SurvivalLevelSO::gridWidth},
        {"--height", &LevelSO::gridHeight, &SurvivalLevelSO::gridHeight},
        {"--security", &LevelSO::securityNodesCount, &SurvivalLevelSO::securityNodesCount},
        {"--security-l2", &LevelSO::securityNodesL2Count, &SurvivalLevelSO::securityNodesL2Count},
        {"--security-l3", &LevelSO::securityNodesL3Count, &SurvivalLevelSO::securityNodesL3Count},
        {"--spider", &LevelSO::spiderNodesCount, &SurvivalLevelSO::spiderNodesCount},
        {"--vampire", &LevelSO::vampireNodesCount, &SurvivalLevelSO::vampireNodesCount},
        {"--vuln", &LevelSO::vulnerabilityNodesCount, &SurvivalLevelSO::vulnerabilityNodesCount},
        {"--vuln-l2", &LevelSO::vulnerabilityNodesL2Count, &SurvivalLevelSO::vulnerabilityNodesL2Count},
        {"--vuln-l3", &LevelSO::vulnerabilityNodesL3Count, &SurvivalLevelSO::vulnerabilityNodesL3Count},
        {"--resource", &LevelSO::resourceNodesCount, &SurvivalLevelSO::resourceNodesCount},
        {"--resource-l2", &LevelSO::resourceNodesL2Count, &SurvivalLevelSO::resourceNodesL2Count},
        {"--resource-l3", &LevelSO::resourceNodesL3Count, &SurvivalLevelSO::resourceNodesL3Count},
        {"--evidence", nullptr, &SurvivalLevelSO::evidenceNodesCount},
    };
    return flags;
}

// Filled by ParseOptions and read by Settings and RunMaze. The optional fields keep "not given"
// apart from real values, so --seed 0 and --level 0 are honoured.
struct MazeOptions {
    bool help = false;
    bool survival = false;
    Format format = Format::Ascii;
    std::optional<uint64_t> seed;
    std::optional<int> levelId;
    std::optional<std::string> out;
    // A flag given twice keeps its last value. Flags that were not given have no entry, which
    // leaves the record's own value in place.
    std::map<std::string, int> counts;  // flag -> value, as given
    std::string error;
};

// Accepts the text only if the number uses all of it: "12" gives 12, while "12x" stops at the x
// and gives nothing. Empty text, a leading space or plus sign and a value too large for T give
// nothing as well, and so does "-1" when T is unsigned.
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Collects the options without generating anything, with one side effect: --content changes the
// resource folder at once, and PrintHelp and Settings read it from there later.
MazeOptions ParseOptions(const std::vector<std::string>& args) {
    MazeOptions o;
    ArgReader r(args);
    constexpr long long kIntMin = std::numeric_limits<int>::min(), kIntMax = std::numeric_limits<int>::max();
    while (r.Next()) {
        const std::string& a = r.Option();
        if (r.Is("--help") || r.Is("-h")) {
            o.help = true;
        } else if (r.Is("--seed")) {
            if (auto v = r.Value()) {
                // Parsed as uint64_t rather than through Number with its int bounds, so seeds up
                // to 18446744073709551615 work.
                o.seed = ParseNumber<uint64_t>(*v);
                if (!o.seed) r.Fail("--seed wants a non-negative whole number, not '" + *v + "'");
            }
        } else if (r.Is("--mode")) {
            if (auto v = r.Value()) {
                if (*v == "story")
                    o.survival = false;
                else if (*v == "survival")
                    o.survival = true;
                else
                    r.Fail("--mode is story or survival, not '" + *v + "'");
            }
        } else if (r.Is("--format")) {
            if (auto v = r.Value()) {
                if (*v == "ascii")
                    o.format = Format::Ascii;
                else if (*v == "json")
                    o.format = Format::Json;
                else if (*v == "svg")
                    o.format = Format::Svg;
                else
                    r.Fail("--format is ascii, json or svg, not '" + *v + "'");
            }
        } else if (r.Is("--level")) {
            // Negative numbers pass here because the meaning depends on the mode, and --mode may
            // come later on the line. Settings does the lookup and reports a bad one.
            if (auto v = r.Number(kIntMin, kIntMax)) o.levelId = static_cast<int>(*v);
        } else if (r.Is("--out")) {
            o.out = r.Value();
        } else if (r.Is("--content")) {
            if (auto v = r.Value()) Files::SetResourcePath(*v);
        } else {
            // The table lookup has to stay the last branch, since a name it does not hold is
            // reported as unknown. The number may be negative or zero; help describes such sizes
            // as asking for the default.
            const auto& flags = CountFlags();
            auto it =
                std::find_if(flags.begin(), flags.end(), [&](const CountFlag& f) { return a == f.flag; });
            if (it == flags.end())
                r.FailUnknown();
            else if (auto n = r.Number(kIntMin, kIntMax))
                o.counts[a] = static_cast<int>(*n);
        }
    }
    o.error = r.Error();
    return o;
}

// The folder shown is the current resource path, so with --content on the same command line the
// help names that folder instead of the built-in one.
void PrintHelp() {
    std::printf(
        "Usage: hexbreach-tool maze [--width W] [--height H] [--seed S] [--mode story|survival]\n"
        "                           [--level ID] [--format ascii|json|svg] [--out FILE] [counts...]\n\n"
        "Generates a level as the level scene does and prints it: the maze, the node types and\n"
        "levels, and the connectors. The same seed gives the same level.\n\nOptions:\n"
        "  --width W, --height H   grid size (0 or less: the default, 10x5 story, 5x5 survival)\n"
        "  --seed S                seed of the game's random generator (default: from the clock)\n"
        "  --mode story|survival   which record kind and rules (default story)\n"
        "  --level ID              start from a content level: the story level with this id, or in\n"
        "                          survival mode the blueprint at this index of survival_levels.json;\n"
        "                          the other options then change its fields\n"
        "  --content DIR           content folder for --level (default: %s)\n"
        "  --format ascii|json|svg terminal drawing (default), JSON, or an SVG picture\n"
        "  --out FILE              write there instead of the terminal (svg: default maze.svg)\n\n"
        "Counts, each setting the level record's field of that name (the generator sums them\n"
        "per mode as the game does):\n"
        "  --security --security-l2 --security-l3 --spider --vampire --vuln --vuln-l2 --vuln-l3\n"
        "  --resource --resource-l2 --resource-l3 --evidence (survival only)\n",
        Files::ResourcePath().string().c_str());
}

// ---- The level record ----

/// The settings of the level to generate, or an error text.
std::optional<GridGenerationData> Settings(const MazeOptions& o, std::string& error) {
    // Both records start with their default values and the mode decides which one is used. Three
    // layers build up in order: the defaults, then the content level if asked for, then the counts
    // from the command line.
    LevelSO story;
    SurvivalLevelSO survival;
    if (o.levelId) {
        // Content is loaded just for --level, so a maze made from plain options needs no content
        // folder.
        ContentLoadResult loaded = ContentDatabase::Load(Files::ResourcePath());
        if (!loaded.database) {
            error = "the content in " + Files::ResourcePath().string() + " does not load";
            return std::nullopt;
        }
        if (o.survival) {
            const auto& blueprints = loaded.database->SurvivalLevels();
            // In survival mode the number is a position counted from 0. With 3 blueprints, 0 to 2
            // are accepted, while -1 and 3 both end in the error.
            if (*o.levelId < 0 || static_cast<size_t>(*o.levelId) >= blueprints.size()) {
                error = "no survival level at index " + std::to_string(*o.levelId) + " (there are " +
                        std::to_string(blueprints.size()) + ")";
                return std::nullopt;
            }
            // Copied by value because the loaded content goes out of scope at the end of this
            // block. The overrides below then change the copy alone.
            survival = *blueprints[static_cast<size_t>(*o.levelId)];
        } else {
            const LevelSO* level = loaded.database->FindLevel(*o.levelId);
            if (level == nullptr) {
                error = "no story level with id " + std::to_string(*o.levelId);
                return std::nullopt;
            }
            story = *level;
        }
    }
    // Runs after the level was copied so that the command line wins over the content. A flag
    // without a field in the current mode gives a warning and does not stop the command.
    for (const CountFlag& f : CountFlags()) {
        auto it = o.counts.find(f.flag);
        if (it == o.counts.end()) continue;
        if (o.survival)
            survival.*f.survival = it->second;
        else if (f.story)
            story.*f.story = it->second;
        else
            std::fprintf(stderr, "maze: %s counts only in survival mode; ignored\n", f.flag);
    }
    GridGenerationData data;
    data.isSurvivalMode = o.survival;
    if (o.survival)
        data.prepareAllCountsData(survival);
    else
        data.prepareAllCountsData(story);
    // Checked on the prepared data, the size the generator will be given. The product is taken in
    // 64 bits because 65536 x 65536 would not fit an int. The limit is 33554432 cells, so 8192 x
    // 4096 just passes.
    if (int64_t{data.gridWidth} * data.gridHeight > (int64_t{1} << 25)) {
        error = "a " + std::to_string(data.gridWidth) + "x" + std::to_string(data.gridHeight) +
                " grid is more than this tool draws (at most 33 million cells)";
        return std::nullopt;
    }
    return data;
}

// Shared by the ASCII drawing and the SVG labels and legend. The switch has no default, so a
// compiler can warn when a new NodeType lacks a letter; a value outside the enum ends up as '?'.
char Letter(NodeType type) {
    switch (type) {
        case NodeType::Core:
            return 'C';
        case NodeType::Empty:
            return 'o';
        case NodeType::Security:
            return 'X';
        case NodeType::Vuln:
            return 'V';
        case NodeType::Resource:
            return 'R';
        case NodeType::Start:
            return 'S';
        case NodeType::Evidence:
            return 'E';
    }
    return '?';
}

// Two lines without a final newline: the sizes and seed, then a count per node type. The map sorts
// the types by enum value, and a type that does not occur is left out.
std::string Summary(const GridGenerationData& d, uint64_t seed, bool survival) {
    std::map<NodeType, int> byType;
    for (const auto& m : d.inMazeWithStepsModel) ++byType[m.nodeType];
    std::string s = std::string(survival ? "survival" : "story") + " level " + std::to_string(d.gridWidth) +
                    "x" + std::to_string(d.gridHeight) + ", seed " + std::to_string(seed) + ": " +
                    std::to_string(d.inMazeWithStepsModel.size()) + " cells, " +
                    std::to_string(d.connectors.size()) + " connectors, " + std::to_string(d.maxStep) +
                    " layers, start " + d.startNodeHex.ToString();
    s += "\n ";
    for (const auto& [type, n] : byType) s += " " + std::string(NodeTypeName(type)) + " " + std::to_string(n);
    return s;
}

// ---- ASCII ----

// Cells are two characters, the type's letter and the node level; q runs right, r runs
// up and to the right. Links: "--" between left and right neighbours, "/" and "\" on the
// lines between rows.
std::string Ascii(const GridGenerationData& d, uint64_t seed, bool survival) {
    // u = 2q + r measures horizontal position in half cells: one step in q moves it by 2, one step
    // in r by 1, which gives the sideways shift between rows. The bounds of u and r fix the size
    // of the canvas.
    int minU = INT_MAX, maxU = INT_MIN, minR = INT_MAX, maxR = INT_MIN;
    for (const auto& m : d.inMazeWithStepsModel) {
        const int u = 2 * m.hex.q + m.hex.r;
        minU = std::min(minU, u), maxU = std::max(maxU, u);
        minR = std::min(minR, m.hex.r), maxR = std::max(maxR, m.hex.r);
    }
    // One unit of u is two columns, so cells side by side start four columns apart: two for the
    // cell and two for "--". With u from 0 to 2 the width is 8, and the right cell starts at
    // column 4.
    const int width = 2 * (maxU - minU) + 4;
    // Cell rows take the even lines and the links between them the odd ones, so three rows of
    // cells need five lines.
    const int rows = 2 * (maxR - minR) + 1;
    std::vector<std::string> lines(static_cast<size_t>(rows), std::string(static_cast<size_t>(width), ' '));
    auto at = [&](Hex h, int dx) -> char& {
        const int line = 2 * (maxR - h.r);
        const int column = 2 * (2 * h.q + h.r - minU) + dx;
        return lines[static_cast<size_t>(line)][static_cast<size_t>(column)];
    };
    for (const auto& m : d.inMazeWithStepsModel) {
        at(m.hex, 0) = Letter(m.nodeType);
        // There is room for one character, so levels above 9 show as 9. Level 0 leaves the blank.
        if (m.nodeLevel > 0) at(m.hex, 1) = static_cast<char>('0' + std::min(m.nodeLevel, 9));
    }
    for (const Connector& c : d.connectors) {
        // Connector ends are stored relative to the start node while the cells are absolute, so
        // the start is added back before the two can share a canvas.
        Hex a = c.first + d.startNodeHex, b = c.second + d.startNodeHex;
        // After the swap there are just three directions left to draw: right, up-right and
        // up-left.
        if (a.r > b.r || (a.r == b.r && a.q > b.q)) std::swap(a, b);  // a is left or below
        if (b == a + Hex{1, 0}) {
            at(a, 2) = '-', at(a, 3) = '-';
        } else if (b.r == a.r + 1) {
            // The line between the rows of a and b.
            const int line = 2 * (maxR - a.r) - 1;
            // With a at column 4, the up-right neighbour starts at column 6 and gets '/' at 6; the
            // up-left one starts at column 2 and gets '\' at 3. As long as b is a cell of the
            // maze, the -1 stays inside the line, because b itself lies further left.
            const int col = 2 * (2 * a.q + a.r - minU) + (b.q == a.q ? 2 : -1);
            lines[static_cast<size_t>(line)][static_cast<size_t>(col)] = b.q == a.q ? '/' : '\\';
        }
    }
    std::string out = Summary(d, seed, survival) + "\n\n";
    for (std::string& line : lines) {
        // On a blank line find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
        // line is erased as intended.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    out +=
        "\nS start  C core  o empty  X security  V vulnerability  R resource  E evidence\n"
        "digit: node level   --  /  \\ : connectors\n";
    return out;
}

// ---- JSON ----

std::string Json(const GridGenerationData& d) {
    // Cells are written relative to the start node to match the connectors, which are already
    // stored that way. A reader gets grid coordinates back by adding startGrid: with a start of
    // [2, 1], a cell at q 1, r 0 is grid cell 3, 1.
    const Hex s = d.startNodeHex;
    std::ostringstream out;
    out << "{\n  \"startGrid\": [" << s.q << ", " << s.r << "],\n  \"maxStep\": " << d.maxStep
        << ",\n  \"cells\": [";
    for (size_t i = 0; i < d.inMazeWithStepsModel.size(); ++i) {
        const HexModel& m = d.inMazeWithStepsModel[i];
        // The comma goes before each element except the first, so no trailing comma can appear and
        // an empty list stays valid JSON.
        out << (i ? ",\n    " : "\n    ") << "{\"q\": " << m.hex.q - s.q << ", \"r\": " << m.hex.r - s.r
            << ", \"step\": " << m.step << ", \"type\": \"" << NodeTypeName(m.nodeType)
            << "\", \"level\": " << m.nodeLevel << "}";
    }
    out << "\n  ],\n  \"connectors\": [";
    for (size_t i = 0; i < d.connectors.size(); ++i) {
        const Connector& c = d.connectors[i];
        out << (i ? ",\n    " : "\n    ") << "{\"first\": [" << c.first.q << ", " << c.first.r
            << "], \"second\": [" << c.second.q << ", " << c.second.r << "]}";
    }
    out << "\n  ]\n}\n";
    return out.str();
}

// ---- SVG ----

const char* Fill(NodeType type) {
    // Used for the cells and the legend alike, which keeps their colours in step. As in Letter, a
    // missing default lets a compiler point out an unhandled type.
    switch (type) {
        case NodeType::Core:
            return "#e8c547";
        case NodeType::Empty:
            return "#3a4a5c";
        case NodeType::Security:
            return "#d64545";
        case NodeType::Vuln:
            return "#4caf6a";
        case NodeType::Resource:
            return "#4a90d9";
        case NodeType::Start:
            return "#ffffff";
        case NodeType::Evidence:
            return "#a46bd6";
    }
    return "#000000";
}

std::string Svg(const GridGenerationData& d, uint64_t seed, bool survival) {
    constexpr float kPixelsPerUnit = 12.0f;
    const Hex s = d.startNodeHex;
    // Positions are relative to the start node, so starting from 0 keeps the start's own place
    // inside the bounds.
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const auto& m : d.inMazeWithStepsModel) {
        const Vec2 p = (m.hex - s).ToPlanar();
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // The bounds cover cell centres, so the margin adds a hexagon's radius for the corners and one
    // more plane unit of air.
    const float margin = Hex::RADIUS + 1.0f;
    // The minimum of 620 pixels gives the caption and legend room above a narrow maze. The 50
    // added to the height is the header strip holding both, and px shifts the maze down by the
    // same amount, so the two values must change together.
    const float w = std::max((maxX - minX + 2 * margin) * kPixelsPerUnit, 620.0f);
    const float h = (maxY - minY + 2 * margin) * kPixelsPerUnit + 50;
    // Plane y points up, the picture's y down.
    auto px = [&](Vec2 p) {
        // Subtracting from maxY turns the picture the right way up: the highest cell gets the
        // smallest y, just below the header and margin.
        return Vec2{(p.x - minX + margin) * kPixelsPerUnit, (maxY - p.y + margin) * kPixelsPerUnit + 50};
    };
    std::ostringstream out;
    // Fixed notation with one decimal applies to the float coordinates; the seed, sizes and counts
    // are integers and print in full.
    out.setf(std::ios::fixed);
    out.precision(1);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
        << "\" viewBox=\"0 0 " << w << " " << h
        << "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#10161e\"/>\n"
        << "<text x=\"10\" y=\"24\" fill=\"#c8d2dc\" font-family=\"monospace\" font-size=\"14\">"
        << (survival ? "survival" : "story") << " level " << d.gridWidth << "x" << d.gridHeight << ", seed "
        << seed << ", " << d.inMazeWithStepsModel.size()
        << " cells</text>\n<g stroke=\"#8fa3b8\" stroke-width=\"3\">\n";
    // Lines are written before the cells because SVG paints in document order, so the hexagons
    // cover the line ends. Connector ends are already relative to the start and need no
    // subtraction, unlike the cells below.
    for (const Connector& c : d.connectors) {
        const Vec2 a = px(c.first.ToPlanar()), b = px(c.second.ToPlanar());
        out << "<line x1=\"" << a.x << "\" y1=\"" << a.y << "\" x2=\"" << b.x << "\" y2=\"" << b.y
            << "\"/>\n";
    }
    out << "</g>\n<g font-family=\"monospace\" font-size=\"" << 1.4f * kPixelsPerUnit
        << "\" text-anchor=\"middle\" dominant-baseline=\"central\">\n";
    const float corner = (Hex::RADIUS - 0.9f) * kPixelsPerUnit;  // room for the connectors between cells
    for (const auto& m : d.inMazeWithStepsModel) {
        const Vec2 c = px((m.hex - s).ToPlanar());
        out << "<polygon fill=\"" << Fill(m.nodeType) << "\" points=\"";
        for (int k = 0; k < 6; ++k) {
            // Corners sit at 30, 90, 150 degrees and so on, which puts a point at the top and
            // bottom of the hexagon and upright sides to the left and right, where neighbours in q
            // lie.
            const float angle = (30.0f + 60.0f * static_cast<float>(k)) * 3.14159265f / 180.0f;
            out << (k ? " " : "") << c.x + corner * std::cos(angle) << "," << c.y + corner * std::sin(angle);
        }
        // The title is the hover text of the cell. Its coordinates are the grid's own, not
        // relative to the start as in the JSON.
        out << "\"><title>" << m.hex.ToString() << " step " << m.step << " " << NodeTypeName(m.nodeType)
            << " " << m.nodeLevel << "</title></polygon>\n";
        std::string label(1, Letter(m.nodeType));
        // The level is written in full here, while the ASCII drawing stops at 9.
        if (m.nodeLevel > 0) label += std::to_string(m.nodeLevel);
        // Start and core cells have light fills, so their labels are dark; the rest get white
        // text.
        out << "<text x=\"" << c.x << "\" y=\"" << c.y << "\" fill=\""
            << (m.nodeType == NodeType::Start || m.nodeType == NodeType::Core ? "#10161e" : "#ffffff")
            << "\">" << label << "</text>\n";
    }
    out << "</g>\n<g font-family=\"monospace\" font-size=\"12\" fill=\"#c8d2dc\">\n";
    // Listed by hand in display order, so a new NodeType shows in the legend only once it is added
    // here.
    const NodeType legend[] = {NodeType::Start, NodeType::Core,     NodeType::Empty,   NodeType::Security,
                               NodeType::Vuln,  NodeType::Resource, NodeType::Evidence};
    float x = 10;
    for (NodeType type : legend) {
        out << "<rect x=\"" << x << "\" y=\"31\" width=\"10\" height=\"10\" fill=\"" << Fill(type) << "\"/>"
            << "<text x=\"" << x + 14 << "\" y=\"40\">" << Letter(type) << " " << NodeTypeName(type)
            << "</text>\n";
        // Moves past the square and its gap (14), about 8 pixels for each character of the label,
        // and a space of 10. The 2 stands for the letter and the blank before the name, so a
        // four-letter name takes 14 + 48 + 10 = 72 pixels.
        x += 14 + 8.0f * static_cast<float>(NodeTypeName(type).size() + 2) + 10;
    }
    out << "</g>\n</svg>\n";
    return out.str();
}

// ---- The command ----

int RunMaze(const std::vector<std::string>& args) {
    // Parses, builds the settings, seeds, generates, renders to text and then writes. Returns 2
    // for bad arguments and 1 when the settings or the output file fail.
    const MazeOptions o = ParseOptions(args);
    if (o.help) {
        PrintHelp();
        return 0;
    }
    if (!o.error.empty()) {
        std::fprintf(stderr, "maze: %s (see --help)\n", o.error.c_str());
        return 2;
    }
    std::string error;
    std::optional<GridGenerationData> data = Settings(o, error);
    if (!data) {
        std::fprintf(stderr, "maze: %s\n", error.c_str());
        return 1;
    }
    // Without --seed the level is as random as in the game; the seed drawn is shown so
    // that the same level can be asked for again.
    const uint64_t seed = o.seed ? *o.seed : GeneralRandom().NextUInt64() >> 16;
    // Must come directly before the generation: a random draw between the two would shift the
    // sequence and give another level for the same seed.
    Random::Seed(seed);
    GenerateLevelData(*data);

    // The whole output is built in memory first, so the terminal and file paths below share it.
    std::string text;
    switch (o.format) {
        case Format::Ascii:
            text = Ascii(*data, seed, o.survival);
            break;
        case Format::Json:
            text = Json(*data);
            break;
        case Format::Svg:
            text = Svg(*data, seed, o.survival);
            break;
    }
    std::optional<std::string> path = o.out;
    // An SVG is of little use in a terminal, so this format alone gets a default file name; --out
    // still wins.
    if (!path && o.format == Format::Svg) path = "maze.svg";
    if (!path) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    // Binary mode keeps the line ends as "\n" on Windows too. An existing file is replaced.
    std::ofstream file(*path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a late write error is known before the test. That single test
    // covers a failed open, write or close.
    file.close();
    if (!file) {
        std::fprintf(stderr, "maze: could not write %s\n", path->c_str());
        return 1;
    }
    // uint64_t is a different type from one platform to another, so the seed is cast to match
    // %llu.
    std::printf("wrote %s (%zu cells, seed %llu)\n", path->c_str(), data->inMazeWithStepsModel.size(),
                static_cast<unsigned long long>(seed));
    return 0;
}

}  // namespace
}  // namespace hb::tool

// Sits outside the namespaces and therefore names the function in full. The unnamed namespace
// around RunMaze does not get in the way within the same source file.
HB_TOOL_COMMAND(maze, "maze", "print a generated level (ascii, json or svg)", hb::tool::RunMaze);
