// Fuzzes the preferences store's reading of "preferences.json": whatever the file holds,
// starting the game never crashes, every key the game asks for answers (its value or the
// default), and a value set afterwards is on disk and reads back the same after a reload.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
    static const fs::path folder = [] {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path f = base / ("hexbreach-prefs-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(f);
        hb::Files::SetPersistentDataPath(f);
        hb::Files::SetThrowawayFolder(f);  // no fsync: this folder is thrown away
        hb::Log::SetConsoleLevel(hb::LogLevel::Error);
        return f;
    }();
    return folder;
}

// The keys the game reads, each with the kind it asks for.
constexpr std::string_view kIntKeys[] = {"gameMode",
                                         "firstEmptyNodeShown",
                                         "firstCoreNodeShown",
                                         "firstSystemAlertShown",
                                         "wasLevelHelpPanelAppeared",
                                         "frameRateCap"};
constexpr std::string_view kFloatKeys[] = {"SoundVolume", "MusicVolume"};
constexpr std::string_view kStringKeys[] = {"playerLanguage", "devblogUrl"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& folder = Folder();
    for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
    {
        std::ofstream out(folder / "preferences.json", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    hb::Preferences::Reload();
    for (std::string_view key : kIntKeys) static_cast<void>(hb::Preferences::GetInt(key, -7));
    for (std::string_view key : kFloatKeys) static_cast<void>(hb::Preferences::GetFloat(key, 0.5f));
    for (std::string_view key : kStringKeys) static_cast<void>(hb::Preferences::GetString(key, "EN"));

    // What the file held that the store kept survives a write of another key.
    const bool hadLanguage = hb::Preferences::HasKey("playerLanguage");
    const std::string language = hb::Preferences::GetString("playerLanguage", "none");
    hb::Preferences::SetInt("gameMode", 2);
    hb::Preferences::SetFloat("SoundVolume", 0.25f);
    hb::Preferences::Reload();
    if (hb::Preferences::GetInt("gameMode", -1) != 2) std::abort();
    if (hb::Preferences::GetFloat("SoundVolume", -1.0f) != 0.25f) std::abort();
    if (hb::Preferences::HasKey("playerLanguage") != hadLanguage) std::abort();
    if (hb::Preferences::GetString("playerLanguage", "none") != language) std::abort();
    return 0;
}
