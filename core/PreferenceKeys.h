#pragma once
// Keys of the preferences store: the story game state's and the shell's settings.

#include <array>
#include <string_view>

namespace hb::prefs {

inline constexpr std::string_view kGameMode = "gameMode";
inline constexpr std::string_view kPlayerLanguage = "playerLanguage";
inline constexpr std::string_view kLevelHelpPanelAppeared = "wasLevelHelpPanelAppeared";

// The shell's settings. A command-line option overrides one for its run only.
inline constexpr std::string_view kDevblogUrl = "devblogUrl";    ///< string, the devblog button's address
inline constexpr std::string_view kStoreUrl = "storeUrl";        ///< string, the rate-us button's address
inline constexpr std::string_view kFrameRateCap = "frameRateCap";  ///< int, frames a second; 0: the display's rate
inline constexpr std::string_view kWindowWidth = "windowWidth";    ///< int, pixels
inline constexpr std::string_view kWindowHeight = "windowHeight";  ///< int, pixels
inline constexpr std::string_view kFullScreen = "fullScreen";      ///< int, 1: open in full screen

/// A first-appearance flag: the node type string the game asks with, and its key.
struct NodeShownKey {
    std::string_view type;
    std::string_view key;
};

/// Every first-appearance flag. Type strings are compared exactly (case-sensitive).
inline constexpr std::array<NodeShownKey, 8> kNodeShownKeys{{
    {"empty", "firstEmptyNodeShown"},
    {"resource", "firstResourceNodeShown"},
    {"security", "firstSecurityNodeShown"},
    {"vulnareability", "firstVulnareabilityNodeShown"},
    {"core", "firstCoreNodeShown"},
    {"systemAlert", "firstSystemAlertShown"},
    {"spider", "firstSpiderNodeShown"},
    {"vampire", "firstVampireNodeShown"},
}};

/// The key of a node type string, or empty for a string that has none.
constexpr std::string_view NodeShownKeyOf(std::string_view type) {
    for (const NodeShownKey& k : kNodeShownKeys)
        if (k.type == type) return k.key;
    return {};
}

}  // namespace hb::prefs
