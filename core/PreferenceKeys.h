#pragma once
// Keys of the preferences store: the story game state's and the shell's settings.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace hb::prefs {

inline constexpr std::string_view kGameMode = "gameMode";
inline constexpr std::string_view kPlayerLanguage = "playerLanguage";
inline constexpr std::string_view kLevelHelpPanelAppeared = "wasLevelHelpPanelAppeared";

// The shell's settings. A command-line option overrides one for its run only.
inline constexpr std::string_view kDevblogUrl = "devblogUrl";  ///< string, the devblog button's address
inline constexpr std::string_view kStoreUrl = "storeUrl";      ///< string, the rate-us button's address
inline constexpr std::string_view kFrameRateCap =
    "frameRateCap";  ///< int, frames a second; 0: the display's rate
inline constexpr std::string_view kWindowWidth = "windowWidth";    ///< int, pixels
inline constexpr std::string_view kWindowHeight = "windowHeight";  ///< int, pixels
inline constexpr std::string_view kFullScreen = "fullScreen";      ///< int, 1: open in full screen
inline constexpr std::string_view kDevKeys =
    "devKeys";  ///< int, 1: the developer keys W and U (never in survival)
/// int, 1: every level played is kept as a run record in the data folder's runs/ (the last 20)
inline constexpr std::string_view kKeepRecentRuns = "keepRecentRuns";
// The survival game server's (read by the program at start).
inline constexpr std::string_view kServerUrl = "serverUrl";                            ///< string
inline constexpr std::string_view kServerConnectTimeoutMs = "serverConnectTimeoutMs";  ///< int, ms
inline constexpr std::string_view kServerReadTimeoutMs = "serverReadTimeoutMs";        ///< int, ms
inline constexpr std::string_view kServerRequestTimeoutMs = "serverRequestTimeoutMs";  ///< int, ms

/// What opens a dialog the first time the player meets it in a level: a node kind, or
/// the first system alert. Each has a flag in the preferences.
enum class FirstAppearance : uint8_t {
    Empty,
    Resource,
    Security,
    Vulnerability,
    Core,
    SystemAlert,
    Spider,
    Vampire
};

/// A first-appearance flag: its kind, the type string the game has always named it by,
/// and its preferences key. The spellings are stored data ("vulnareability" included):
/// they never change.
struct NodeShownKey {
    FirstAppearance kind;
    std::string_view type;
    std::string_view key;
};

/// Every first-appearance flag, in FirstAppearance order. Type strings are compared
/// exactly (case-sensitive).
inline constexpr std::array<NodeShownKey, 8> kNodeShownKeys{{
    {FirstAppearance::Empty, "empty", "firstEmptyNodeShown"},
    {FirstAppearance::Resource, "resource", "firstResourceNodeShown"},
    {FirstAppearance::Security, "security", "firstSecurityNodeShown"},
    {FirstAppearance::Vulnerability, "vulnareability", "firstVulnareabilityNodeShown"},
    {FirstAppearance::Core, "core", "firstCoreNodeShown"},
    {FirstAppearance::SystemAlert, "systemAlert", "firstSystemAlertShown"},
    {FirstAppearance::Spider, "spider", "firstSpiderNodeShown"},
    {FirstAppearance::Vampire, "vampire", "firstVampireNodeShown"},
}};

/// The flag of a kind.
constexpr const NodeShownKey& NodeShownKeyOf(FirstAppearance kind) {
    return kNodeShownKeys[static_cast<size_t>(kind)];
}

/// The key of a node type string, or empty for a string that has none.
constexpr std::string_view NodeShownKeyOf(std::string_view type) {
    for (const NodeShownKey& k : kNodeShownKeys)
        if (k.type == type) return k.key;
    return {};
}

static_assert(
    [] {
        for (size_t i = 0; i < kNodeShownKeys.size(); ++i)
            if (static_cast<size_t>(kNodeShownKeys[i].kind) != i) return false;
        return true;
    }(),
    "kNodeShownKeys must list the kinds in FirstAppearance order");

}  // namespace hb::prefs
