/*
 * Reads the shell's preferences, falling back to the address compiled into the build.
 */
#include "shell/ShellSettings.h"

#include <string_view>

#include "core/PreferenceKeys.h"
#include "engine/base/Preferences.h"

#ifndef HB_STORE_URL
#define HB_STORE_URL ""
#endif
#ifndef HB_DEVBLOG_URL
#define HB_DEVBLOG_URL ""
#endif

namespace hb::ShellSettings {

namespace {

// Only a non-empty stored value wins, so emptying the entry brings the build's address back.
std::string StoredOrBuilds(std::string_view key, std::string_view builds) {
    if (!Preferences::HasKey(key)) Preferences::SetString(key, "");
    std::string stored = Preferences::GetString(key, "");
    return stored.empty() ? std::string(builds) : stored;
}

}  // namespace

std::string DevblogUrl() {
    return StoredOrBuilds(prefs::kDevblogUrl, HB_DEVBLOG_URL);
}
std::string StoreUrl() {
    return StoredOrBuilds(prefs::kStoreUrl, HB_STORE_URL);
}

int FrameRateCap() {
    const int cap = Preferences::GetInt(prefs::kFrameRateCap, 0);
    // Negative values count as no cap: -30 gives 0, while 60 stays 60.
    return cap > 0 ? cap : 0;
}

}  // namespace hb::ShellSettings
