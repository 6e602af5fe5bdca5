// Writing the levels save file: the serialisation alone against the whole crash-safe
// save (temporary file, fsync, rename, fsync of the folder), by number of levels.
// Read the two side by side: their ratio is what the durability costs per save.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "persistence/LevelsListDTO.h"
#include "persistence/PersistanceHelper.h"

namespace {

hb::LevelsListDTO Levels(int count) {
    hb::LevelsListDTO list;
    for (int i = 0; i < count; ++i) {
        hb::LevelDTO l;
        l.id = i;
        l.title = "Kestrel Logistics " + std::to_string(i);
        l.description = "Shipping manifests, badly patched. The first real job: get to the core and get out.";
        l.actId = 1 + i % 3;
        l.isAvailable = i % 2 == 0;
        list.allGameLevels.push_back(l);
    }
    return list;
}

class DataFolder {
public:
    DataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hexbreach-bench-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        hb::Files::SetPersistentDataPath(root_);
    }
    ~DataFolder() {
        hb::Files::SetPersistentDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

private:
    std::filesystem::path root_;
};

void BM_SerialiseLevels(benchmark::State& state) {
    const hb::LevelsListDTO list = Levels(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(hb::ToJsonText(list));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SaveLevelsFile(benchmark::State& state) {
    DataFolder folder;
    const hb::LevelsListDTO list = Levels(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!hb::PersistanceHelper::SaveLevelsToFile(list)) state.SkipWithError("the save failed");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// 10 is the shipped story; 100 and 1000 show how a save grows with a longer campaign.
BENCHMARK(BM_SerialiseLevels)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_SaveLevelsFile)->Arg(10)->Arg(100)->Arg(1000)->UseRealTime();

}  // namespace
