// hexbreach-tool replay: run records played again headless on the level's rules alone
// (replay/RunVerifier), each outcome printed and held against the recorded one.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "persistence/ContentDatabase.h"
#include "replay/ContentVersion.h"
#include "replay/RunRecord.h"
#include "replay/RunVerifier.h"
#include "tools/ArgReader.h"
#include "tools/ToolCommand.h"

namespace hb::tool {
namespace {

// The files keep their command-line order, which is the order they are played and printed in.
struct ReplayOptions {
    bool help = false;
    std::vector<std::filesystem::path> files;
    std::string error;
};

ReplayOptions ParseOptions(const std::vector<std::string>& args) {
    ReplayOptions o;
    ArgReader r(args);
    while (r.Next()) {
        if (r.Is("--help") || r.Is("-h")) {
            o.help = true;
        } else if (r.Is("--content")) {
            if (auto v = r.Value()) Files::SetResourcePath(*v);
        } else if (!r.Option().empty() && r.Option()[0] != '-') {
            // Anything that does not start with a dash is a record's path, so a file whose name
            // does must be given as ./-name. An empty argument goes to FailUnknown.
            o.files.emplace_back(r.Option());
        } else {
            r.FailUnknown();
        }
    }
    o.error = r.Error();
    if (o.error.empty() && !o.help && o.files.empty()) o.error = "give at least one run record";
    return o;
}

// Loads the content once and hands the same database and digest to VerifyRun for each record,
// without installing the database globally. A refused or differing record is counted and the next
// one is still played.
int RunReplay(const std::vector<std::string>& args) {
    const ReplayOptions o = ParseOptions(args);
    if (o.help) {
        std::printf(
            "Usage: hexbreach-tool replay FILE... [--content DIR]\n\n"
            "Plays each run record again on the level's rules, headless, and prints its\n"
            "outcome: won or lost and how, the taps, the health left, the currency, the\n"
            "suspicion and the alert. Exit code 0 only when every outcome is the one its\n"
            "record states; 1 when one differs or a record cannot be played here (another\n"
            "content version, a broken record); 2 for a wrong command line.\n\nOptions:\n"
            "  --content DIR   content folder (default: %s)\n",
            Files::ResourcePath().string().c_str());
        return 0;
    }
    if (!o.error.empty()) {
        std::fprintf(stderr, "replay: %s (see --help)\n", o.error.c_str());
        return 2;
    }
    Log::SetConsoleLevel(LogLevel::Error);
    std::string error;
    // Taken from the same folder as the database below, so that both describe the same content.
    const std::optional<std::string> digest = ContentVersion::Digest(Files::ResourcePath(), error);
    ContentLoadResult loaded = ContentDatabase::Load(Files::ResourcePath());
    // Digest may have succeeded while the database is missing; error is then empty and the message
    // leaves out its colon.
    if (!digest || !loaded.database) {
        std::fprintf(stderr, "replay: no content in %s%s%s\n", Files::ResourcePath().string().c_str(),
                     error.empty() ? "" : ": ", error.c_str());
        return 1;
    }
    int failed = 0;
    for (const std::filesystem::path& file : o.files) {
        const std::string name = file.string();
        const std::optional<std::string> text = Files::ReadText(file);
        if (!text) {
            std::printf("%s: refused: cannot read the file\n", name.c_str());
            ++failed;
            continue;
        }
        // The error string is shared by all files, but it is read only when this call returned no
        // record, so text left from an earlier file does not reach the output.
        std::optional<RunRecord> record = RunRecordFromText(*text, file.filename().string(), error);
        if (!record) {
            std::printf("%s: refused: %s\n", name.c_str(), error.c_str());
            ++failed;
            continue;
        }
        const RunVerdict verdict = VerifyRun(*record, *loaded.database, *digest);
        // There is no default branch: a kind added to RunVerdict needs its own case here, or its
        // records would print nothing and count as successes.
        switch (verdict.kind) {
            case RunVerdict::Kind::Matches:
                std::printf("%s: level %d: %s: as recorded\n", name.c_str(), record->level,
                            OutcomeSummary(verdict.outcome).c_str());
                break;
            case RunVerdict::Kind::Differs:
                std::printf("%s: level %d: %s: NOT as recorded (%s)\n", name.c_str(), record->level,
                            OutcomeSummary(verdict.outcome).c_str(), verdict.reason.c_str());
                ++failed;
                break;
            case RunVerdict::Kind::Refused:
                std::printf("%s: refused: %s\n", name.c_str(), verdict.reason.c_str());
                ++failed;
                break;
        }
    }
    // The count is reduced to 1, because 2 is reserved for a wrong command line: two failed
    // records must not look like one.
    return failed == 0 ? 0 : 1;
}

}  // namespace
}  // namespace hb::tool

// Stands outside the namespaces, hence the qualified name; members of the unnamed namespace are
// reachable through hb::tool.
HB_TOOL_COMMAND(replay, "replay", "play run records again headless and check their outcomes",
                hb::tool::RunReplay);
