/*
 * Chooses the seed of the next level and hands finished run records to the places that want them.
 * Settings() holds one state for the whole process, and Recording, SeedForNextLevel and Deliver
 * read it afresh on each call. Deliver tries the sink, the record file and the recent runs folder
 * in turn; a failed write is logged and does not keep the record from the next place.
 */
#include "play/LevelRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <vector>

#include "core/PreferenceKeys.h"
#include "engine/Random.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "replay/ContentVersion.h"
#include "replay/RunRecord.h"

namespace hb {

namespace {

/// "20270103-083000-123-0001" for now, UTC to the millisecond, and this process's count of
/// runs kept: the names sort in the order the runs were written.
std::string StampNow() {
    // Tells apart runs stamped within the same millisecond. It is raised before use, so the first
    // run gets 0001, and it wraps to 0000 after 9999.
    static int written = 0;
    const auto clock = std::chrono::system_clock::now();
    const std::time_t now = std::chrono::system_clock::to_time_t(clock);
    // Only the part below a second is kept, since strftime prints whole seconds: 1500123 ms leaves
    // 123.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&now, &utc);
    char day[32], text[64];
    std::strftime(day, sizeof day, "%Y%m%d-%H%M%S", &utc);
    std::snprintf(text, sizeof text, "%s-%03d-%04d", day, static_cast<int>(ms), ++written % 10000);
    return text;
}

void KeepRecent(const RunRecord& record) {
    const std::filesystem::path folder = LevelRun::RecentRunsFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string base = "run-" + StampNow() + "-level" + std::to_string(record.level);
    std::filesystem::path file = folder / (base + ".json");
    // A name already taken gets -2, then -3 and so on, so an earlier run is not overwritten.
    for (int n = 2; Files::Exists(file); ++n) file = folder / (base + "-" + std::to_string(n) + ".json");
    if (auto error = Files::WriteTextAtomic(file, RunRecordToText(record))) {
        Log::Error("The run could not be kept: " + *error);
        return;
    }
    // The names sort by time: the oldest go first.
    std::vector<std::filesystem::path> runs;
    // If the folder cannot be opened, the ec form yields an end iterator and nothing is pruned.
    // Files without the run- prefix or the .json extension are left out of the list, so they are
    // neither counted nor removed.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json" && entry.path().filename().string().rfind("run-", 0) == 0)
            runs.push_back(entry.path());
    std::sort(runs.begin(), runs.end());
    // With 23 runs and 20 to keep, i takes 0, 1 and 2, and the three oldest go. Adding to i
    // instead of subtracting from size() keeps the unsigned arithmetic from wrapping when there
    // are fewer than 20.
    for (size_t i = 0; i + kRecentRunsKept < runs.size(); ++i) std::filesystem::remove(runs[i], ec);
}

}  // namespace

LevelRunSettings& LevelRun::Settings() {
    static LevelRunSettings settings;
    return settings;
}

bool LevelRun::Recording() {
    const LevelRunSettings& s = Settings();
    return !s.recordFile.empty() || static_cast<bool>(s.sink) ||
           Preferences::GetInt(prefs::kKeepRecentRuns, 0) == 1;
}

std::optional<uint64_t> LevelRun::SeedForNextLevel() {
    // A pinned seed wins whether or not runs are recorded, and it draws nothing from the random
    // source.
    if (Settings().pinnedSeed) return Settings().pinnedSeed;
    if (!Recording()) return std::nullopt;
    return GeneralRandom().NextUInt64() >> 1;  // kept below 2^63, so any JSON reader takes it
}

const std::string& LevelRun::ContentDigest() {
    // Once per content folder (tests move it).
    static std::filesystem::path folder;
    static std::string digest;
    // A failed digest is remembered as an empty string along with its folder, so it is not tried
    // again until the resource path changes. The caller gets a reference to the static string,
    // whose text changes when a later call finds another folder.
    if (folder.empty() || folder != Files::ResourcePath()) {
        folder = Files::ResourcePath();
        std::string error;
        std::optional<std::string> d = ContentVersion::Digest(folder, error);
        if (!d) Log::Error("The content's version cannot be computed: " + error);
        digest = d.value_or(std::string());
    }
    return digest;
}

std::filesystem::path LevelRun::RecentRunsFolder() {
    return Files::PersistentDataPath() / "runs";
}

void LevelRun::Deliver(const RunRecord& record) {
    const LevelRunSettings& s = Settings();
    if (s.sink) s.sink(record);
    if (!s.recordFile.empty())
        if (auto error = Files::WriteTextAtomic(s.recordFile, RunRecordToText(record)))
            Log::Error("The run could not be recorded: " + *error);
    if (Preferences::GetInt(prefs::kKeepRecentRuns, 0) == 1) KeepRecent(record);
}

}  // namespace hb
