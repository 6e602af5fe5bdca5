// A save interrupted at any moment leaves every save file whole: a writer process
// is killed with SIGKILL at random moments, a few hundred times; after each kill
// every file must parse and hold one complete state, the old one or a newer one.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "engine/base/Files.h"
#include "persistence/AbilitiesListDTO.h"
#include "persistence/DialogsListDTO.h"
#include "persistence/LevelsListDTO.h"
#include "persistence/PersistenceTestSupport.h"
#include "persistence/PlayerInfoDTO.h"

extern char** environ;

namespace hb {
namespace {

namespace fs = std::filesystem;

/// The state a file holds, or -1 when it is not one complete state of the writer.
long StateOf(const std::string& name, const std::string& text) {
    if (name == "levels_data.json") {
        auto r = LevelsListDTO::CreateFromJSON(text);
        if (!r || r->allGameLevels.size() != 400) return -1;
        const long s = r->allGameLevels[0].actId;
        for (const LevelDTO& l : r->allGameLevels)
            if (l.actId != s || l.title != "state " + std::to_string(s)) return -1;
        return s;
    }
    if (name == "dialogs_info.json") {
        // The dialogs file only tells even from odd states: check it is whole and uniform.
        auto r = DialogsListDTO::CreateFromJSON(text);
        if (!r || r->allDialogs.size() != 400) return -1;
        for (const DialogDTO& d : r->allDialogs)
            if (d.wasShowed != r->allDialogs[0].wasShowed) return -1;
        return r->allDialogs[0].wasShowed ? 0 : 1;
    }
    if (name == "abilities_data.json") {
        auto r = AbilitiesListDTO::CreateFromJSON(text);
        if (!r || r->allAbilities.size() != 400) return -1;
        for (const AbilityDTO& a : r->allAbilities)
            if (a.currencyCost != r->allAbilities[0].currencyCost || !a.isAvailableForPurchase) return -1;
        return r->allAbilities[0].currencyCost;
    }
    auto r = PlayerInfoDTO::CreateFromJSON(text);
    if (!r || r->currencyCount != r->independentHealthBonus) return -1;
    return r->currencyCount;
}

// Under the sanitizers every process start and write is many times slower: the kills are
// spread wider and fewer are asked for, with the same checks after each one.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowdown = 5;
#else
constexpr int kSlowdown = 1;
#endif

TEST(CrashSafetyTest, KilledWhileSavingLeavesEveryFileWhole) {
    test::PersistenceFolders folders(false);
    const std::string data = folders.Data().string();
    const char* files[] = {"levels_data.json", "dialogs_info.json", "abilities_data.json",
                           "player_data.json"};
    const char* ordered[] = {"levels_data.json", "abilities_data.json", "player_data.json"};

    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delayMicros(0, 10000 * kSlowdown);
    std::map<std::string, long> lastState;
    long nextFirstState = 1;
    int kills = 0;
    int killsDuringAWrite = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(45);

    while (kills < 300 && std::chrono::steady_clock::now() < deadline) {
        const std::string first = std::to_string(nextFirstState);
        char* argv[] = {const_cast<char*>(HB_CRASH_WRITER), const_cast<char*>(data.c_str()),
                        const_cast<char*>(first.c_str()), nullptr};
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ready[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, ready[0]);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, HB_CRASH_WRITER, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        ASSERT_EQ(spawned, 0);
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;  // the first round is on disk
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;
        ASSERT_TRUE(started) << "the writer never finished its first round";
        ++kills;

        for (const char* name : files) {
            auto text = Files::ReadText(folders.DataFile(name));
            if (!text) continue;  // not written yet: the old state is "no file"
            const long state = StateOf(name, *text);
            ASSERT_GE(state, 0) << name << " is not a whole state after kill " << kills;
        }
        for (const char* name : ordered) {
            auto text = Files::ReadText(folders.DataFile(name));
            if (!text) continue;
            const long state = StateOf(name, *text);
            ASSERT_GE(state, lastState[name]) << name << " went back to an older state after kill " << kills;
            lastState[name] = state;
            nextFirstState = std::max(nextFirstState, state + 1);
        }
        // Temporary files of interrupted writes are the writer's leftovers, never save files.
        const auto leftovers = folders.DataFilesStartingWith(".");
        killsDuringAWrite += !leftovers.empty();
        for (const std::string& left : leftovers) {
            EXPECT_NE(left.find(".tmp"), std::string::npos) << left;
            fs::remove(folders.DataFile(left));
        }
    }
    EXPECT_GE(kills, 200 / kSlowdown);
    // The kills must land in the middle of writes, not only between them.
    EXPECT_GE(killsDuringAWrite, kills / (4 * kSlowdown));
}

}  // namespace
}  // namespace hb
