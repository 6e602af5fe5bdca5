#pragma once
// The game's scenes, by the names the scene manager knows them under.

#include <array>
#include <string_view>

namespace hb::scenes {

inline constexpr std::string_view kMainMenu = "MainMenu";
inline constexpr std::string_view kSettings = "Settings";
inline constexpr std::string_view kStoryModeMap = "StoryModeMap";
inline constexpr std::string_view kSurvivalMap = "SurvivalMap";
inline constexpr std::string_view kLevel = "Level";
inline constexpr std::string_view kUpgrades = "Upgrades";
inline constexpr std::string_view kSurvivalUpgrades = "SurvivalUpgrades";
/// The console staged for trailers (reached from the main menu and with --scene Promo).
inline constexpr std::string_view kPromo = "Promo";
/// The network of the day: today's board, its play and the verdict on the run.
inline constexpr std::string_view kDaily = "Daily";

inline constexpr std::array<std::string_view, 9> kAllScenes{
    kMainMenu, kSettings, kStoryModeMap, kSurvivalMap, kLevel, kUpgrades, kSurvivalUpgrades, kPromo, kDaily,
};

}  // namespace hb::scenes
