// Runs recorded from the real level scene (the level bot tapping through the pointer
// input, the recorder writing down what reached the rules) and played again on the
// level's rules alone: each comes out as the game saw it. Then the same records with one
// thing changed, which the verifier must not take for the game's.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/StoryTestFixture.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/base/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "persistence/AbilitySO.h"
#include "persistence/ContentDatabase.h"
#include "persistence/LevelSO.h"
#include "replay/ContentVersion.h"
#include "replay/RunRecord.h"
#include "replay/RunVerifier.h"
#include "scenes/LevelScene.h"
#include "scenes/RunReplay.h"
#include "scenes/SceneCatalog.h"
#include "support/ShippedContent.h"
#include "tools/ScratchDataFolder.h"

namespace hb {
namespace {

// The plain upgrades (health, power, complexity, wallet) a player has by the second act.
const std::vector<int> kPlainUpgrades = {3, 4, 5, 6, 7, 8};

struct RecordedCase {
    const char* name;
    int level;
    uint64_t seed;  ///< the first seed tried; FindCase tries the next ones until the bot plays the case
    std::vector<int> owned;  ///< besides the save's
    const char* how;         ///< the ending the game must reach
    std::set<std::string> buttons;
    bool leaveAfterFourTaps = false;
};

class RunReplayTest : public ::testing::Test {
protected:
    test::TempFolders folders;
    ContentDatabase* db = nullptr;
    std::string digest;

    void SetUp() override {
        db = test::InstallShippedContent();
        ASSERT_NE(db, nullptr);
        std::string error;
        digest = ContentVersion::Digest(HB_SOURCE_DIR "/content", error).value_or("");
        ASSERT_FALSE(digest.empty()) << error;
    }
    void TearDown() override { ContentDatabase::Install(nullptr); }

    /// One bot game on fresh content, its record and the bot's own view of the end.
    std::optional<RunRecord> Record(const RecordedCase& c, LevelBotResult& bot) {
        db = test::InstallShippedContent();
        std::optional<RunRecord> record;
        BotGameOptions options;
        options.prepare = [&](GameManager& gm) {
            tool::MarkTutorialsSeen(gm);
            for (int id : c.owned)
                if (AbilitySO* a = db->FindAbility(id)) a->isPurchased = true;
        };
        options.recorded = [&](const RunRecord& r) { record = r; };
        if (c.leaveAfterFourTaps) {
            options.maxTurns = 4;
            options.afterPlay = [](World& world) {
                for (const char* name : {"LeaveButton", "DisconnectButton"}) {
                    Object* o = world.Find(name);
                    ASSERT_NE(o, nullptr) << name;
                    o->GetComponent<Button>()->Click();
                    world.Frame(1.0f / 60.0f);
                }
            };
        }
        LevelSO* level = db->FindLevel(c.level);
        if (level == nullptr) return std::nullopt;
        bot = PlayStoryLevelWithBot(*level, c.seed, tool::StoryBotTemplates(), options);
        return record;
    }

    /// The record of the first of 300 seeds from `c.seed` at which the bot's game ends as `c`
    /// says, pressing the buttons `c` names: the cases follow the bot when its play changes.
    std::optional<RunRecord> FindCase(RecordedCase c, LevelBotResult& bot) {
        for (int tries = 0; tries < 300; ++tries, ++c.seed) {
            std::optional<RunRecord> record = Record(c, bot);
            if (!record || record->outcome.how != c.how) continue;
            std::set<std::string> pressed;
            for (const RunInput& in : record->inputs)
                if (in.kind == RunInputKind::Button) pressed.insert(std::string(RunButtonName(in.button)));
            if (pressed == c.buttons) return record;
        }
        return std::nullopt;
    }
};

std::vector<int> With(std::vector<int> ids, int id) {
    ids.push_back(id);
    return ids;
}

TEST_F(RunReplayTest, BotRecordedRunsPlayAgainToTheSameOutcome) {
    const std::vector<RecordedCase> cases = {
        {"won by taps", 3, 3005, {}, "core hacked", {}},
        {"won with the shield", 0, 3, With(kPlainUpgrades, 100), "core hacked", {"shield"}},
        {"won with insta-hack", 4, 4006, With(kPlainUpgrades, 101), "core hacked", {"instaHack"}},
        {"won with the nullifier", 4, 4006, With(kPlainUpgrades, 102), "core hacked", {"nullifier"}},
        {"won with runtime repair", 14, 14004, With(kPlainUpgrades, 103), "core hacked", {"repair"}},
        {"won through the alert", 2, 2007, {}, "core hacked", {}},
        {"lost by damage", 5, 5005, {}, "virus destroyed", {}},
        {"lost by the countdown", 4, 4007, {}, "alert countdown", {}},
        // The later acts' alarm: dearer hack steps, a smaller share, a shorter countdown.
        {"lost by act 2's countdown", 31, 31001, kPlainUpgrades, "alert countdown", {}},
        {"lost by act 3's countdown", 36, 36002, kPlainUpgrades, "alert countdown", {}},
        {"left", 3, 3005, {}, "player left", {}, true},
    };
    for (const RecordedCase& c : cases) {
        SCOPED_TRACE(c.name);
        LevelBotResult bot;
        const std::optional<RunRecord> record = FindCase(c, bot);
        ASSERT_TRUE(record) << "the bot never played this case in 300 seeds";
        // The record says what the game saw.
        EXPECT_EQ(record->outcome.result == "won", bot.won);
        EXPECT_EQ(record->outcome.health, bot.healthLeft);
        EXPECT_EQ(record->outcome.alertPoints, bot.alertPoints);
        EXPECT_EQ(record->outcome.alertEngaged, bot.alertEngaged);
        EXPECT_EQ(record->outcome.disconnectionPoints, bot.disconnectionPoints);

        // Through its file, and on the rules alone.
        std::string error;
        const std::optional<RunRecord> read = RunRecordFromText(RunRecordToText(*record), "run.json", error);
        ASSERT_TRUE(read) << error;
        const RunVerdict verdict = VerifyRun(*read, *db, digest);
        EXPECT_TRUE(verdict.Matches()) << verdict.reason;
        EXPECT_EQ(verdict.outcome, record->outcome);
    }
}

TEST_F(RunReplayTest, ARecordChangedAfterThePlayIsNotTakenForTheGames) {
    LevelBotResult bot;
    const std::optional<RunRecord> won = FindCase(
        {"won with the nullifier", 4, 4006, With(kPlainUpgrades, 102), "core hacked", {"nullifier"}}, bot);
    ASSERT_TRUE(won);
    ASSERT_EQ(won->outcome.result, "won");
    ASSERT_TRUE(VerifyRun(*won, *db, digest).Matches());
    const auto firstTap = std::find_if(won->inputs.begin(), won->inputs.end(),
                                       [](const RunInput& in) { return in.kind == RunInputKind::Tap; });
    ASSERT_NE(firstTap, won->inputs.end());

    struct Change {
        const char* name;
        void (*apply)(RunRecord&);
        std::optional<RunVerdict::Kind> expected;  ///< nullopt: refused or differing
        const char* reasonHas;
    };
    const std::vector<Change> changes = {
        {"another seed", [](RunRecord& r) { r.seed += 1; }, std::nullopt, ""},
        {"a tap fewer",
         [](RunRecord& r) {
             // The last tap (the core's final step) gone: the core stands.
             for (auto it = r.inputs.rbegin(); it != r.inputs.rend(); ++it)
                 if (it->kind == RunInputKind::Tap) {
                     r.inputs.erase(std::next(it).base());
                     break;
                 }
         },
         RunVerdict::Kind::Differs, "recorded: won"},
        {"more health claimed", [](RunRecord& r) { r.outcome.health += 1; }, RunVerdict::Kind::Differs, ""},
        {"fewer taps claimed", [](RunRecord& r) { r.outcome.taps -= 1; }, RunVerdict::Kind::Differs, ""},
        {"a stronger virus", [](RunRecord& r) { r.virus.power += 3; }, RunVerdict::Kind::Refused,
         "upgrades give"},
        {"an upgrade the content lacks",
         [](RunRecord& r) {
             r.owned.push_back({9999, 1});
         },
         RunVerdict::Kind::Refused, "9999"},
        {"another content version", [](RunRecord& r) { r.content = "0123456789abcdef"; },
         RunVerdict::Kind::Refused, "another version of the content"},
        {"a tap where no node stands",
         [](RunRecord& r) {
             RunInput far;
             far.node = {40, 40};
             r.inputs.insert(r.inputs.begin() + 1, far);
         },
         RunVerdict::Kind::Refused, "where no node stands"},
        {"an input after the end", [](RunRecord& r) { r.inputs.push_back(r.inputs.back()); },
         RunVerdict::Kind::Refused, "after the level ended"},
        {"a button never bought",
         [](RunRecord& r) {
             RunInput shield;
             shield.kind = RunInputKind::Button;
             shield.button = RunButton::Shield;
             r.inputs.insert(r.inputs.begin() + 1, shield);
         },
         RunVerdict::Kind::Refused, "would not take the tap"},
        {"a level that does not exist", [](RunRecord& r) { r.level = 999; }, RunVerdict::Kind::Refused,
         "999"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        RunRecord tampered = *won;
        change.apply(tampered);
        const RunVerdict verdict = VerifyRun(tampered, *db, digest);
        EXPECT_FALSE(verdict.Matches());
        if (change.expected) {
            EXPECT_EQ(verdict.kind, *change.expected) << verdict.reason;
        }
        EXPECT_NE(verdict.reason.find(change.reasonHas), std::string::npos) << verdict.reason;
    }
}

TEST_F(RunReplayTest, TheWindowsReplayPlaysTheRunAgainInTheLevelScene) {
    // The kept records of each kind, played by the replay panel on the level's own objects
    // (node taps, the ability buttons) at four times the speed.
    for (const char* name : {"nullifier-win", "repair-win", "countdown-loss", "window-handshake-win"}) {
        SCOPED_TRACE(name);
        db = test::InstallShippedContent();
        std::string error;
        const std::optional<std::string> text =
            Files::ReadText(std::string(HB_SOURCE_DIR "/tests/replay/runs/") + name + ".json");
        ASSERT_TRUE(text);
        std::optional<RunRecord> record = RunRecordFromText(*text, name, error);
        ASSERT_TRUE(record) << error;
        World world;
        SceneCatalog::RegisterAll(world, tool::StoryBotTemplates());
        RegisterLevelScene(world, tool::StoryBotTemplates());
        RunReplay::Begin(world, *record);
        const Text* ending = nullptr;
        for (int frame = 0; frame < 4000 && ending == nullptr; ++frame) {
            if (frame == 10) world.GetInput().SetKeyDown(Key::Num4);
            if (frame == 11) world.GetInput().SetKeyUp(Key::Num4);
            world.Frame(1.0f / 30.0f);
            if (const Object* o = world.Find("ReplayEnding"); o && o->IsActiveInHierarchy())
                ending = o->GetComponent<Text>();
        }
        ASSERT_NE(ending, nullptr) << "the replay never ended";
        EXPECT_NE(ending->text.find("as recorded"), std::string::npos) << ending->text;
        EXPECT_EQ(RunReplay::Active(), nullptr) << "the replay is over once its level is built";
    }
}

}  // namespace
}  // namespace hb
