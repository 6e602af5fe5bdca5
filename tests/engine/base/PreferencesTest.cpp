/*
 * Tests the key-value preferences kept in preferences.json inside the persistent data folder. The
 * fixture points that folder at a temporary one and reloads, so each test starts without stored
 * values. Values are checked along two paths: through the getters, often after a Reload that
 * forces a fresh read, and straight from the file, to prove that a setter has already written it.
 * Damaged files, values of another kind and failed writes are covered as well.
 */
#include "engine/base/Preferences.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../TempFolder.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

class PreferencesTest : public ::testing::Test {
protected:
    // The folder is set before the reload, because Reload reads from whichever folder is current.
    void SetUp() override {
        Files::SetPersistentDataPath(tmp_.Path());
        Preferences::Reload();
    }
    // Runs before tmp_ is destroyed, so the preferences have let go of the temporary folder by the
    // time it goes away.
    void TearDown() override {
        Files::SetPersistentDataPath({});
        Preferences::Reload();
    }
    fs::path File() const { return tmp_.Path() / "preferences.json"; }
    // Parses the file itself instead of asking Preferences, so it shows what was really saved.
    // Both optionals are dereferenced unchecked: call it only when the file exists and holds valid
    // JSON.
    Json OnDisk() const { return *ParseJson(*Files::ReadText(File())); }

    test::TempFolder tmp_;
};

TEST_F(PreferencesTest, ValuesKeepTheirKindAcrossAReload) {
    Preferences::SetInt("gameMode", 2);
    Preferences::SetFloat("SoundVolume", -4.5f);
    Preferences::SetFloat("MusicVolume", 0.1f);
    Preferences::SetString("playerLanguage", "ru");
    // A whole number is the hard case for a float: written as plain 2 it would come back as an
    // integer and GetFloat would give its default.
    Preferences::SetFloat("whole", 2.0f);
    Preferences::Reload();

    EXPECT_EQ(Preferences::GetInt("gameMode"), 2);
    EXPECT_EQ(Preferences::GetFloat("SoundVolume"), -4.5f);
    EXPECT_EQ(Preferences::GetFloat("MusicVolume"), 0.1f);
    EXPECT_EQ(Preferences::GetString("playerLanguage"), "ru");
    EXPECT_EQ(Preferences::GetFloat("whole"), 2.0f);

    // Asking for another kind than the one stored gives the default.
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // The defaults passed are -1, 7.0f and "d", so those values in a row mean that the stored kind
    // did not match. No conversion happens even where it would be exact: the integer 2 read as a
    // float gives 7.0f.
    for (const Case& c :
         {Case{"gameMode", 2, 7.0f, "d"}, Case{"SoundVolume", -1, -4.5f, "d"}, Case{"whole", -1, 2.0f, "d"},
          Case{"playerLanguage", -1, 7.0f, "ru"}, Case{"absent", -1, 7.0f, "d"}}) {
        EXPECT_EQ(Preferences::GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(Preferences::GetFloat(c.key, 7.0f), c.asFloat) << c.key;
        EXPECT_EQ(Preferences::GetString(c.key, "d"), c.asString) << c.key;
    }
}

TEST_F(PreferencesTest, EveryChangeIsOnDiskAtOnceInInsertionOrder) {
    Preferences::SetInt("firstCoreNodeShown", 1);
    Preferences::SetString("playerLanguage", "en");
    Preferences::SetFloat("SoundVolume", -10.0f);
    Json disk = OnDisk();
    std::vector<std::string> keys;
    for (auto it = disk.begin(); it != disk.end(); ++it) keys.push_back(it.key());
    // Sorting by name would put SoundVolume first, since capitals come before small letters, so
    // this list can only come from insertion order.
    EXPECT_EQ(keys, (std::vector<std::string>{"firstCoreNodeShown", "playerLanguage", "SoundVolume"}));
    EXPECT_TRUE(disk["SoundVolume"].is_number_float());
    EXPECT_TRUE(disk["firstCoreNodeShown"].is_number_integer());

    Preferences::SetInt("firstCoreNodeShown", 0);  // overwriting keeps the place
    EXPECT_EQ(OnDisk().begin().key(), "firstCoreNodeShown");
    EXPECT_EQ(OnDisk()["firstCoreNodeShown"], 0);

    Preferences::DeleteKey("playerLanguage");
    EXPECT_FALSE(Preferences::HasKey("playerLanguage"));
    EXPECT_FALSE(OnDisk().contains("playerLanguage"));
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("SoundVolume"));
    EXPECT_EQ(OnDisk(), Json::object());
}

TEST_F(PreferencesTest, UnreadableFileIsKeptAsideAndLoggedAndStartsEmpty) {
    // The last one crashed every start before the reading path had a depth limit.
    const std::string deep =
        "{\"x\":" + std::string(70000, '[') + std::string(70000, ']') + ",\"gameMode\":1}";
    // In order: a cut-off object, two valid texts that are not objects, an empty file, and nesting
    // beyond the depth limit.
    for (const std::string& bad :
         std::vector<std::string>{"{\"gameMode\": 1", "[1, 2]", "\"text\"", "", deep}) {
        // Clears the previous round's files, so that exactly one set-aside copy can be expected
        // below.
        for (const auto& e : fs::directory_iterator(tmp_.Path())) fs::remove_all(e.path());
        std::ofstream(File()) << bad;
        LogCapture log;
        Preferences::Reload();
        EXPECT_FALSE(Preferences::HasKey("gameMode")) << bad.substr(0, 40);
        EXPECT_TRUE(log.ContainsFragment(File().string())) << bad.substr(0, 40);
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);

        int corrupt = 0;
        for (const auto& e : fs::directory_iterator(tmp_.Path())) {
            const std::string name = e.path().filename().string();
            // True only if the name starts with this prefix; whatever follows the dash is left
            // open.
            if (name.rfind("preferences.json.corrupt-", 0) == 0) {
                ++corrupt;
                EXPECT_EQ(Files::ReadText(e.path()), bad);
            }
        }
        EXPECT_EQ(corrupt, 1) << bad.substr(0, 40);
        // The bad file was moved, not copied, so the next change can create a new one under the
        // usual name.
        EXPECT_FALSE(Files::Exists(File()));

        Preferences::SetInt("gameMode", 3);
        EXPECT_EQ(OnDisk()["gameMode"], 3);
    }
}

TEST_F(PreferencesTest, OddValuesInTheFileAreKeptButReadAsDefaults) {
    // The value of "big" is above the int maximum of 2147483647, so GetInt must give the default
    // rather than a truncated number.
    std::ofstream(File()) << R"({"big": 12345678901234, "flag": true, "n": null, "neg": -7, "list": [1]})";
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("big", -1), -1);
    EXPECT_EQ(Preferences::GetInt("flag", -1), -1);
    EXPECT_EQ(Preferences::GetString("n", "d"), "d");
    EXPECT_EQ(Preferences::GetInt("neg"), -7);
    EXPECT_TRUE(Preferences::HasKey("list"));
    // Saving one key rewrites the file, so the values that no getter can return must still be held
    // and written back.
    Preferences::SetInt("new", 1);
    EXPECT_EQ(OnDisk()["big"], 12345678901234);
    EXPECT_EQ(OnDisk()["list"], Json::array({1}));
}

TEST_F(PreferencesTest, ADifferentDataFolderHasItsOwnPreferences) {
    Preferences::SetInt("gameMode", 1);
    test::TempFolder other;
    Files::SetPersistentDataPath(other.Path());
    // There is no Reload here: changing the data folder is enough to make the next query use the
    // other file.
    EXPECT_FALSE(Preferences::HasKey("gameMode"));
    Preferences::SetInt("gameMode", 3);
    Files::SetPersistentDataPath(tmp_.Path());
    EXPECT_EQ(Preferences::GetInt("gameMode"), 1);
    Files::SetPersistentDataPath(tmp_.Path());
}

TEST_F(PreferencesTest, FailedWriteIsLoggedAndTheValueStaysForThisRun) {
    // The folder path is then taken by a plain file, so the folder cannot be created and every
    // save fails.
    Files::SetPersistentDataPath(tmp_.Path() / "blocked");
    std::ofstream(tmp_.Path() / "blocked") << "a file, not a folder";
    LogCapture log;
    Preferences::SetFloat("SoundVolume", -3.0f);
    EXPECT_EQ(Preferences::GetFloat("SoundVolume"), -3.0f);
    EXPECT_TRUE(log.ContainsFragment("preferences.json"));

    // JSON has no way to write infinity, so the value is refused outright. That differs from
    // SoundVolume above, which stays readable although its save failed.
    Preferences::SetFloat("MusicVolume", std::numeric_limits<float>::infinity());
    EXPECT_FALSE(Preferences::HasKey("MusicVolume"));
}

}  // namespace
}  // namespace hb
