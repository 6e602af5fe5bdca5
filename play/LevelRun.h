#pragma once
// LevelRun: how the levels of this process are run besides their rules: the seed the
// next level's generator takes, and where the run records go (docs/replays.md).
//
//   - a pinned seed (the level bot, a replay) makes every level built afterwards grow
//     from that seed;
//   - recording (the --record FILE option, the "keep recent runs" setting, or a
//     program's own sink) gives each level a fresh seed, drawn from the random source,
//     and a RunRecorder that writes the run when the level ends;
//   - neither: the generator draws from the random source as it is (tests).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace hb {

struct RunRecord;

/// The most recent runs the setting keeps in the data folder.
inline constexpr int kRecentRunsKept = 20;

struct LevelRunSettings {
    std::optional<uint64_t> pinnedSeed;
    /// --record FILE: each run ended is written there (the last one stays).
    std::filesystem::path recordFile;
    /// Hears every run record made (tests and tools).
    std::function<void(const RunRecord&)> sink;
};

namespace LevelRun {

LevelRunSettings& Settings();
/// Whether levels are recorded: a record file, a sink, or the setting (kKeepRecentRuns).
bool Recording();
/// The seed for the level about to be built, or nullopt to leave the random source alone.
std::optional<uint64_t> SeedForNextLevel();
/// The version of the installed content (ContentVersion::Digest of the content folder),
/// computed once per folder; empty when it cannot be read.
const std::string& ContentDigest();
/// The folder the setting keeps runs in: runs/ in the data folder.
std::filesystem::path RecentRunsFolder();
/// Writes `record` where the settings say (the record file, the recent runs, the sink);
/// logs what it could not write.
void Deliver(const RunRecord& record);

}  // namespace LevelRun

}  // namespace hb
