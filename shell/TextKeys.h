#pragma once
// The keys of content/texts.json that the shell's screens and the level's HUD show.
// Every key listed in kAllInterfaceTextKeys must exist in the content in both
// languages (the shell's tests check the shipped content against this list).

#include <array>
#include <string_view>

namespace hb::texts {

// --- main menu ---
inline constexpr std::string_view kMenuTitle = "menu.title";
inline constexpr std::string_view kMenuTagline = "menu.tagline";
inline constexpr std::string_view kMenuStory = "menu.story";
inline constexpr std::string_view kMenuSurvival = "menu.survival";
inline constexpr std::string_view kMenuSettings = "menu.settings";
inline constexpr std::string_view kMenuSupport = "menu.support";
inline constexpr std::string_view kMenuExit = "menu.exit";
inline constexpr std::string_view kMenuBack = "menu.back";
inline constexpr std::string_view kMenuClose = "menu.close";
inline constexpr std::string_view kMenuYes = "menu.yes";
inline constexpr std::string_view kMenuNo = "menu.no";
inline constexpr std::string_view kMenuConsole = "menu.console";

// --- difficulty dialog ---
inline constexpr std::string_view kDifficultyTitle = "difficulty.title";
inline constexpr std::string_view kDifficultyEasy = "difficulty.easy";
inline constexpr std::string_view kDifficultyEasyHint = "difficulty.easyHint";
inline constexpr std::string_view kDifficultyNormal = "difficulty.normal";
inline constexpr std::string_view kDifficultyNormalHint = "difficulty.normalHint";

// --- support dialog ---
inline constexpr std::string_view kSupportTitle = "support.title";
inline constexpr std::string_view kSupportText = "support.text";
inline constexpr std::string_view kSupportRate = "support.rate";

// --- a web page opened in the browser ({url}: its address) ---
inline constexpr std::string_view kLinkOpening = "link.opening";
inline constexpr std::string_view kLinkFailed = "link.failed";

// --- settings ---
inline constexpr std::string_view kSettingsMusic = "settings.music";
inline constexpr std::string_view kSettingsSound = "settings.sound";
inline constexpr std::string_view kSettingsLanguage = "settings.language";
inline constexpr std::string_view kSettingsLanguageName = "settings.languageName";
inline constexpr std::string_view kSettingsEnglish = "settings.english";
inline constexpr std::string_view kSettingsRussian = "settings.russian";
inline constexpr std::string_view kSettingsDevblog = "settings.devblog";
inline constexpr std::string_view kSettingsRestartStory = "menu.restartStory";
inline constexpr std::string_view kSettingsRestartConfirm = "menu.restartStoryConfirm";
inline constexpr std::string_view kSettingsRestarted = "settings.storyRestarted";
inline constexpr std::string_view kLanguageTitle = "language.title";

// --- the level ---
inline constexpr std::string_view kLevelHealth = "level.health";
inline constexpr std::string_view kLevelPower = "level.power";
inline constexpr std::string_view kLevelComplexity = "level.complexity";
inline constexpr std::string_view kLevelCrypto = "level.crypto";
inline constexpr std::string_view kLevelTerminated = "level.terminated";
inline constexpr std::string_view kLevelSuspicion = "level.suspicion";
inline constexpr std::string_view kLevelDisconnection = "level.disconnection";
inline constexpr std::string_view kLevelDisconnect = "level.disconnect";
inline constexpr std::string_view kLevelRestart = "level.restart";
inline constexpr std::string_view kLevelLeaveTitle = "level.leaveTitle";
inline constexpr std::string_view kLevelLeaveStory = "level.leaveStory";
inline constexpr std::string_view kLevelLeaveSurvival = "level.leaveSurvival";
inline constexpr std::string_view kLevelRestartTitle = "level.restartTitle";
inline constexpr std::string_view kLevelRestartStory = "level.restartStory";
inline constexpr std::string_view kLevelCostCoinLost = "level.costCoinLost";
inline constexpr std::string_view kLevelCostCoinKept = "level.costCoinKept";
inline constexpr std::string_view kLevelCostAct = "level.costAct";
inline constexpr std::string_view kLevelPreviewAlert = "level.previewAlert";
inline constexpr std::string_view kLevelHelpTitle = "level.helpTitle";
inline constexpr std::string_view kLevelHelp = "level.help";
inline constexpr std::string_view kLevelHelpClose = "level.helpClose";

// --- the console ---
inline constexpr std::string_view kPromoLine1 = "promo.line1";
inline constexpr std::string_view kPromoLine2 = "promo.line2";
inline constexpr std::string_view kPromoLine3 = "promo.line3";
inline constexpr std::string_view kPromoLine4 = "promo.line4";
inline constexpr std::string_view kPromoLine5 = "promo.line5";
inline constexpr std::string_view kPromoConsole1 = "promo.console1";
inline constexpr std::string_view kPromoConsole2 = "promo.console2";
inline constexpr std::string_view kPromoConsole3 = "promo.console3";
inline constexpr std::string_view kPromoKeys = "promo.keys";

inline constexpr std::array kAllInterfaceTextKeys{
    kMenuTitle,           kMenuTagline,          kMenuStory,           kMenuSurvival,
    kMenuSettings,        kMenuSupport,          kMenuExit,            kMenuBack,
    kMenuClose,           kMenuYes,              kMenuNo,              kMenuConsole,
    kDifficultyTitle,     kDifficultyEasy,       kDifficultyEasyHint,  kDifficultyNormal,
    kDifficultyNormalHint, kSupportTitle,        kSupportText,         kSupportRate,
    kSettingsMusic,       kSettingsSound,        kSettingsLanguage,    kSettingsLanguageName,
    kSettingsEnglish,     kSettingsRussian,      kSettingsDevblog,     kSettingsRestartStory,
    kSettingsRestartConfirm, kSettingsRestarted, kLanguageTitle,       kLevelHealth,
    kLevelPower,          kLevelComplexity,      kLevelCrypto,         kLevelTerminated,
    kLevelSuspicion,      kLevelDisconnection,   kLevelDisconnect,     kLevelRestart,
    kLevelLeaveTitle,     kLevelLeaveStory,      kLevelLeaveSurvival,  kLevelHelpTitle,
    kLevelHelp,           kLevelHelpClose,       kPromoLine1,          kPromoLine2,
    kPromoLine3,          kPromoLine4,           kPromoLine5,          kPromoConsole1,
    kPromoConsole2,       kPromoConsole3,        kPromoKeys,           kLinkOpening,
    kLinkFailed,          kLevelRestartTitle,    kLevelRestartStory,   kLevelCostCoinLost,
    kLevelCostCoinKept,   kLevelCostAct,         kLevelPreviewAlert,
};

}  // namespace hb::texts
