#pragma once
// Every event of the game, by name. Names are case-sensitive and are the only
// contract between a raiser and its listeners: always use these constants.
// Four families are a prefix followed by an ability id (EventNameWithId).

#include <string>
#include <string_view>

namespace hb::events {

// --- Node play and the level display ---
inline constexpr std::string_view kDisableClicks = "disableClicks";
inline constexpr std::string_view kEnableClicks = "enableClicks";
inline constexpr std::string_view kNodeConnected = "NodeConnected";
inline constexpr std::string_view kNodeHackTurn = "NodeHackTurn";
inline constexpr std::string_view kHiddenDangerNodeHacked = "HiddenDangerNodeHacked";
inline constexpr std::string_view kSpiderConnected = "SpiderConnected";
inline constexpr std::string_view kSpiderDisconnected = "SpiderDisconnected";
inline constexpr std::string_view kVampireConnected = "VampireConnected";
inline constexpr std::string_view kVampireDisconnected = "VampireDisconnected";
inline constexpr std::string_view kDealDamageToVirus = "dealDamageToVirus";
inline constexpr std::string_view kHealVirus = "healVirus";
inline constexpr std::string_view kCurrencyCountChanged = "currencyCountChanged";
inline constexpr std::string_view kSurvivalCurrencyCountChanged = "SurvivalCurrencyCountChanged";
inline constexpr std::string_view kBlackout = "Blackout";

// --- First-appearance dialogs ---
inline constexpr std::string_view kFirstSecurityNode = "FirstSecurityNode";
inline constexpr std::string_view kFirstVulnarabilityNode = "FirstVulnarabilityNode";
inline constexpr std::string_view kFirstCoreNode = "FirstCoreNode";
inline constexpr std::string_view kFirstResourceNode = "FirstResourceNode";
inline constexpr std::string_view kFirstEmptyNode = "FirstEmptyNode";
inline constexpr std::string_view kFirstSpiderNode = "FirstSpiderNode";
inline constexpr std::string_view kFirstVampireNode = "FirstVampireNode";
inline constexpr std::string_view kFirstSystemAlert = "FirstSystemAlert";

// --- Active abilities ---
inline constexpr std::string_view kCircumspectionShieldAbilityUsed = "circumspectionShieldAbilityUsed";
inline constexpr std::string_view kCircumspectionShieldDecreased = "circumspectionShieldDecreased";
inline constexpr std::string_view kInstaHackAbilityUsed = "instaHackAbilityUsed";
inline constexpr std::string_view kInstaHackValueDecreased = "instaHackValueDecreased";
inline constexpr std::string_view kOnNullifierSelected = "onNullifierSelected";
inline constexpr std::string_view kBlindNullifierAbilityUsed = "blindNullifierAbilityUsed";
inline constexpr std::string_view kRuntimeRepairAbilityUsed = "runtimeRepairAbilityUsed";

// --- Level end and maps ---
inline constexpr std::string_view kLevelCompleteWithWin = "LevelCompleteWithWin";
inline constexpr std::string_view kLevelCompleteWithLose = "LevelCompleteWithLose";
inline constexpr std::string_view kSurvivalLevelCompleteWithWin = "SurvivalLevelCompleteWithWin";
inline constexpr std::string_view kSurvivalLevelCompleteWithLose = "SurvivalLevelCompleteWithLose";
inline constexpr std::string_view kLevelOnMapSelected = "LevelOnMapSelected";
inline constexpr std::string_view kSurvivalLevelOnMapSelected = "SurvivalLevelOnMapSelected";

// --- Upgrades ---
inline constexpr std::string_view kAbilityUpgradeSelected = "AbilityUpgradeSelected";
inline constexpr std::string_view kSurvivalAbilityUpgradeSelected = "SurvivalAbilityUpgradeSelected";
inline constexpr std::string_view kSomeAbilityPurchased = "SomeAbilityPurchased";

// --- Survival counters and the server ---
inline constexpr std::string_view kEvidenceAmountChange = "evidenceAmountChange";
inline constexpr std::string_view kFameAmountChange = "fameAmountChange";
inline constexpr std::string_view kCurrencyInVaultValueChanged = "CurrencyInVaultValueChanged";
inline constexpr std::string_view kServerRequestSuccess = "ServerRequestSuccess";
inline constexpr std::string_view kServerRequestError = "ServerRequestError";
inline constexpr std::string_view kShowSpinner = "ShowSpinner";

/// A family of events named by a prefix followed by an ability id.
struct EventFamily {
    std::string_view prefix;
};

inline constexpr EventFamily kAbilityPurchased{"AbilityPurchased"};
inline constexpr EventFamily kAbilityUnlocked{"AbilityUnlocked"};
inline constexpr EventFamily kSurvivalAbilityPurchased{"SurvivalAbilityPurchased"};
inline constexpr EventFamily kSurvivalAbilityUnlocked{"SurvivalAbilityUnlocked"};

/// The event of `family` for one ability: the prefix directly followed by the id in
/// decimal, no separator ("AbilityPurchased" and 12 give "AbilityPurchased12").
std::string EventNameWithId(EventFamily family, int abilityId);

}  // namespace hb::events
