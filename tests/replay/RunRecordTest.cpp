// The run record's file and the content version, on the verifier library alone (this
// program links no scene runtime: the game server links the same library).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "persistence/ContentDatabase.h"
#include "replay/ContentVersion.h"
#include "replay/RunRecord.h"
#include "replay/RunVerifier.h"
#include "replay/Sha256.h"

namespace hb {
namespace {

TEST(Sha256Test, KnownDigests) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits the first block.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& [text, want] : cases) {
        // A fresh digest for each text. The empty one never reaches Add. With pieces of 37 bytes
        // the second covers bytes 37 to 73 and so crosses the 64 byte block boundary.
        Sha256 digest;
        // In uneven pieces, so a block boundary falls inside an Add.
        for (size_t at = 0; at < text.size(); at += 37) digest.Add(std::string_view(text).substr(at, 37));
        EXPECT_EQ(digest.FinishHex(), want) << text.size() << " bytes";
    }
}

// The valid record that the other tests start from. The test of broken records searches its text
// for values such as power 3 and node [-2,3], so changing them here means changing that test too.
RunRecord Sample() {
    RunRecord r;
    r.content = "abc123";
    r.easy = true;
    r.level = 7;
    // At this size neighbouring doubles are 1024 apart, so a seed that passed through a floating
    // point number would come back changed.
    r.seed = (uint64_t{1} << 62) + 12345;
    r.virus = {9, 3, 2, 1, 0, 1};
    r.owned = {{3, 1}, {100, 1}};
    RunInput tap;
    tap.step = 4;
    tap.node = {-2, 3};
    RunInput shield;
    shield.step = 9;
    shield.kind = RunInputKind::Button;
    shield.button = RunButton::Shield;
    RunInput key;
    // The same step as the button before it: inputs may share a step, and their order in the list
    // has to survive.
    key.step = 9;
    key.kind = RunInputKind::CoreKey;
    RunInput leave;
    leave.step = 30;
    leave.kind = RunInputKind::Leave;
    // Steps must not decrease along the list, here 4, 9, 9, 30, or the reader refuses the record.
    r.inputs = {tap, shield, key, leave};
    r.outcome = {"left", "player left", 1, 9, 4, 0, true, 12, 20, 3, 10};
    return r;
}

TEST(RunRecordTest, ARecordReadsBackAsItWasWritten) {
    const RunRecord r = Sample();
    std::string error;
    const std::optional<RunRecord> back = RunRecordFromText(RunRecordToText(r), "run.json", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->content, r.content);
    EXPECT_TRUE(back->easy);
    // Sample never sets this flag, so reading must leave it at its default.
    EXPECT_FALSE(back->survival);
    EXPECT_EQ(back->level, r.level);
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_EQ(back->virus, r.virus);
    EXPECT_EQ(back->tuning, r.tuning);
    EXPECT_EQ(back->owned, r.owned);
    EXPECT_EQ(back->inputs, r.inputs);
    EXPECT_EQ(back->outcome, r.outcome);
}

TEST(RunRecordTest, ABrokenRecordIsRefusedWithWhatIsWrong) {
    const std::string good = RunRecordToText(Sample());
    // Changes only the first match in a copy of the good text. The search strings depend on the
    // writer's exact spacing: record fields have a blank after the colon, inputs have none. A
    // string that is not found is reported by name.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // Each pair holds a text and a part of the reason it must be refused with. Setting the
    // shield's step to 2 puts it behind the tap at step 4, which is what makes time run backwards.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not JSON", "run.json"},
        {replaced("\"hexbreach-run\"", "\"hexbreach-save\""), "not a run record"},
        {replaced("\"format\": 1", "\"format\": 2"), "format 2"},
        {replaced("\"mode\": \"easy\"", "\"mode\": \"hard\""), "mode \"hard\""},
        {replaced("\"seed\"", "\"sead\""), "seed is missing"},
        {replaced("\"power\": 3", "\"power\": \"3\""), "virus.power"},
        {replaced("\"step\":9,\"action\":\"button\"", "\"step\":2,\"action\":\"button\""), "back in time"},
        {replaced("\"button\":\"shield\"", "\"button\":\"sword\""), "\"sword\" is unknown"},
        {replaced("\"action\":\"coreKey\"", "\"action\":\"dance\""), "\"dance\" is unknown"},
        {replaced("\"node\":[-2,3]", "\"node\":[-2]"), "node is not [q, r]"},
        {replaced("\"node\":[-2,3]", "\"node\":[-2,3.5]"), "node"},
    };
    for (const auto& [text, reasonHas] : cases) {
        std::string error;
        EXPECT_FALSE(RunRecordFromText(text, "run.json", error)) << reasonHas;
        EXPECT_NE(error.find(reasonHas), std::string::npos) << error;
        // Searching backwards from position 0 can only match at the very start, so this checks
        // that the error begins with the file name.
        EXPECT_EQ(error.rfind("run.json", 0), 0u) << "names the file: " << error;
    }
}

TEST(ContentVersionTest, AnyChangeToAFileTheLevelReadsIsAnotherVersion) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "hexbreach-content-version";
    // Clears what an interrupted earlier run may have left, since copy_file fails on a file that
    // already exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (std::string_view name : ContentVersion::kFiles)
        std::filesystem::copy_file(std::filesystem::path(HB_SOURCE_DIR "/content") / name, dir / name);
    std::string error;
    const std::optional<std::string> shipped = ContentVersion::Digest(HB_SOURCE_DIR "/content", error);
    ASSERT_TRUE(shipped) << error;
    // The copy lies in another folder, so equality also shows that the path is no part of the
    // digest.
    EXPECT_EQ(ContentVersion::Digest(dir, error), shipped) << "only the files the level reads count";
    {
        // The inner block closes the stream, which puts the added line on disk before the next
        // digest reads it. A line break means nothing in JSON, yet it must count as a change.
        std::ofstream nodes(dir / "nodes.json", std::ios::app);
        nodes << "\n";
    }
    EXPECT_NE(ContentVersion::Digest(dir, error), shipped);
    // A missing file gives no digest at all, and the error names the file.
    std::filesystem::remove(dir / "roles.json");
    EXPECT_FALSE(ContentVersion::Digest(dir, error));
    EXPECT_NE(error.find("roles.json"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

TEST(RunVerifierTest, ARecordOfAnotherContentVersionIsRefusedSayingSo) {
    ContentLoadResult loaded = ContentDatabase::Load(HB_SOURCE_DIR "/content");
    ASSERT_TRUE(loaded.database);
    RunRecord r = Sample();
    r.content = "ffffffffffffffffffff";
    // The record carries a different version from the one passed here, so it is refused for that
    // and not for how its inputs play out.
    const RunVerdict verdict = VerifyRun(r, *loaded.database, "0000000000000000");
    EXPECT_EQ(verdict.kind, RunVerdict::Kind::Refused);
    EXPECT_NE(verdict.reason.find("another version of the content"), std::string::npos) << verdict.reason;
    // Looks for twelve of the twenty letters, so a reason that shortens the version still matches.
    EXPECT_NE(verdict.reason.find("ffffffffffff"), std::string::npos) << "names the record's version";
}

}  // namespace
}  // namespace hb
