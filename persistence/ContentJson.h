#pragma once
// How content records look in content/*.json.
//
// Every record is written member by member in field order under the field's own
// name. References to other records are written as ids: a list as an array of
// ids, a single reference as the id or null when absent. Reading a record here
// fills its own values only and leaves every reference empty; ContentDatabase
// resolves the ids afterwards, once every record of every file exists.

#include <vector>

#include "engine/base/Json.h"
#include "persistence/AbilitySO.h"
#include "persistence/DialogSO.h"
#include "persistence/LevelSO.h"
#include "persistence/MessageSO.h"
#include "persistence/NodeSO.h"
#include "persistence/SurvivalAbilitySO.h"
#include "persistence/SurvivalLevelSO.h"
#include "persistence/TextLocalizationSO.h"

namespace hb {

// References: written as ids (null for no record), ignored when read. `Type` is a type
// name, which parentheses would break.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define HB_CONTENT_REFERENCE(Type)                                 \
    inline void to_json(Json& j, Type* const& ref) {               \
        j = ref ? Json(ref->id) : Json(nullptr);                   \
    }                                                              \
    inline void to_json(Json& j, const std::vector<Type*>& refs) { \
        j = Json::array();                                         \
        for (Type * ref : refs)                                    \
            if (ref) j.push_back(ref->id);                         \
    }                                                              \
    inline void from_json(const Json&, Type*&) {}                  \
    inline void from_json(const Json&, std::vector<Type*>&) {}
// NOLINTEND(bugprone-macro-parentheses)

HB_CONTENT_REFERENCE(LevelSO)
HB_CONTENT_REFERENCE(DialogSO)
HB_CONTENT_REFERENCE(AbilitySO)
HB_CONTENT_REFERENCE(SurvivalAbilitySO)
#undef HB_CONTENT_REFERENCE

HB_JSON_RECORD(MessageSO, id, index, title, titleRu, content, contentRu, author)

HB_JSON_RECORD(DialogSO, id, title, dialogType, wasShowed, messages, levelsToUnlockOnFinish, rewardType,
               rewardValue)

// A level's `thirdStarGoal` is read by the content loader only when the record has it
// (ContentDatabaseLoader), so that a level written back keeps the bytes it was read from.
HB_JSON_RECORD(LevelSO, id, actId, title, description, titleRU, descriptionRU, isComplete, isAvailable,
               isUnlocked, isAlwaysVictory, blockedForThisRun, nextLevels, afterLevelDoneDialog,
               afterLevelDoneThroughDialogs, levelToBlockForThisRun, HB_NODE_COUNT_FIELDS, gridWidth,
               gridHeight, alertBudgetBonus, blackoutText, blackoutTextRU)

HB_JSON_RECORD(AbilitySO, id, abilityImage, title, titleRU, description, descriptionRU, currencyCost,
               isAvailableForPurchase, isPurchased, currencyStorageBonus, abilitiesToUnlock, actRestriction,
               healthBonus, powerBonus, complexityBonus)

HB_JSON_RECORD(NodeSO, hiddenDanger, hiddenHealth, isCore, isResource, isSpider, isVampire, nodeHealth,
               damageOnHackStep, healthBonusOnHack, cryptoCurrencyValue, evidenceValue)

HB_JSON_RECORD(SurvivalLevelSO, HB_NODE_COUNT_FIELDS, evidenceNodesCount, gridWidth, gridHeight, title,
               description, titleRU, descriptionRU, isHideoutLevel, isCorporateLevel, level)

HB_JSON_RECORD(SurvivalAbilitySO, id, abilityImage, title, titleRU, description, descriptionRU,
               abilitiesToUnlock, currencyCost, isAvailableForPurchase, isPurchased, level, healthBonus,
               powerBonus, complexityBonus, maximumCurrencyTheftBonus, traceDifficultyBonus, sizeBonus,
               maxMinersNodesCountBonus, maxDefenceNodesCountBounus, currencyStorageSizeBonus,
               recognitionSystemInstalled)

HB_JSON_RECORD(TextLocalizationSO, content, contentRu)

}  // namespace hb
