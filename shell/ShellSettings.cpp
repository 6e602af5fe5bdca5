/*
 * Reads the shell's settings from the preferences. Both addresses go through a helper that stores
 * a missing default first; the frame-rate cap is read without writing.
 */
#include "shell/ShellSettings.h"

#include "core/PreferenceKeys.h"
#include "engine/Preferences.h"

namespace hb::ShellSettings {

namespace {

std::string StoredOrDefault(std::string_view key, std::string_view fallback) {
    if (!Preferences::HasKey(key)) Preferences::SetString(key, fallback);
    return Preferences::GetString(key, fallback);
}

}  // namespace

std::string DevblogUrl() { return StoredOrDefault(prefs::kDevblogUrl, kDefaultDevblogUrl); }
std::string StoreUrl() { return StoredOrDefault(prefs::kStoreUrl, kDefaultStoreUrl); }

int FrameRateCap() {
    const int cap = Preferences::GetInt(prefs::kFrameRateCap, 0);
    // A stored -30 comes back as 0.
    return cap > 0 ? cap : 0;
}

}  // namespace hb::ShellSettings
