// The run verifier: a recorded run played again on the level's rules alone, as the game
// server will for every posted run. The runs are the bot's, recorded from the real level
// scene on the shipped content; the target is a few milliseconds for a run of 30-60 taps.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "persistence/AbilitySO.h"
#include "persistence/ContentDatabase.h"
#include "persistence/LevelSO.h"
#include "replay/ContentVersion.h"
#include "replay/RunVerifier.h"
#include "scenes/LevelScene.h"
#include "tools/ScratchDataFolder.h"

namespace {

using namespace hb;

struct Recorded {
    std::string digest;
    std::vector<RunRecord> runs;  ///< by level: 12 (act 2), 25 (act 3)
};

const Recorded& Runs() {
    static const Recorded recorded = [] {
        Recorded r;
        Log::SetConsoleLevel(LogLevel::Error);
        tool::ScratchDataFolder scratch;  // the bot's saves, for the recording only
        scratch.Use();
        ContentLoadResult loaded = ContentDatabase::Load(Files::ResourcePath());
        ContentDatabase::Install(std::move(loaded.database));
        std::string error;
        r.digest = ContentVersion::Digest(Files::ResourcePath(), error).value_or("");
        for (int id : {12, 25}) {
            std::optional<RunRecord> record;
            BotGameOptions options;
            options.prepare = [](GameManager& gm) {
                tool::MarkTutorialsSeen(gm);
                for (AbilitySO* a : ContentDatabase::Get()->Abilities().allAbilities) a->isPurchased = true;
            };
            options.recorded = [&](const RunRecord& run) { record = run; };
            PlayStoryLevelWithBot(*ContentDatabase::Get()->FindLevel(id), 7, tool::StoryBotTemplates(),
                                  options);
            if (record) r.runs.push_back(*record);
        }
        return r;
    }();
    return recorded;
}

void BM_VerifyRun(benchmark::State& state) {
    const Recorded& r = Runs();
    const RunRecord& run = r.runs.at(static_cast<size_t>(state.range(0)));
    const ContentDatabase& content = *ContentDatabase::Get();
    for (auto _ : state) {
        RunVerdict verdict = VerifyRun(run, content, r.digest);
        if (!verdict.Matches()) state.SkipWithError(verdict.reason.c_str());
        benchmark::DoNotOptimize(verdict);
    }
    state.counters["inputs"] = static_cast<double>(run.inputs.size());
    state.counters["taps"] = run.outcome.taps;
}
BENCHMARK(BM_VerifyRun)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
