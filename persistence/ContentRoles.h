#pragma once

#include <variant>
#include <vector>

#include "persistence/StoryIds.h"

namespace hb {

struct AbilitySO;
struct DialogSO;
struct LevelSO;

/// An e-mail on the story map that offers a mission (content/roles.json "mapMessages").
struct MapMessageRole {
    DialogSO* dialog = nullptr;
    LevelSO* levelCondition = nullptr;
    bool isOnInitial = false;
    LevelSO* levelToUnlock = nullptr;
};

/// The records that scenes and templates wire into their components, named by the
/// component field that holds them (content/roles.json). Every pointer is into the
/// ContentDatabase that loaded them; a role that is not authored stays null.
struct ContentRoles {
    LevelSO* defaultCurrentLevel = nullptr;
    DialogSO* welcomeDialog = nullptr;  ///< shown once on the story map; unlocks the first level

    // First encounters inside a level.
    DialogSO* securityDialog = nullptr;
    DialogSO* vulnareabilityDialog = nullptr;
    DialogSO* coreDialog = nullptr;
    DialogSO* resourceDialog = nullptr;
    DialogSO* emptyDialog = nullptr;
    DialogSO* firstSystemAlertDialog = nullptr;
    DialogSO* spiderDialog = nullptr;
    DialogSO* vampireDialog = nullptr;

    // First use of an active ability.
    DialogSO* circumspectionShieldDialogSO = nullptr;
    DialogSO* instaHackDialogSO = nullptr;
    DialogSO* nullifierDialogSO = nullptr;
    DialogSO* runtimeRepairDialogSO = nullptr;

    // The story upgrades behind the four ability buttons of a level.
    AbilitySO* circumspectionShieldAbility = nullptr;
    AbilitySO* instaHackAbility = nullptr;
    AbilitySO* blindNullifierAbility = nullptr;
    AbilitySO* runtimeRepairAbility = nullptr;

    /// Opened by the console effect on request.
    DialogSO* consoleDialog = nullptr;

    std::vector<MapMessageRole> mapMessages;

    /// Charges the circumspection shield gets each time it is used in a level.
    int circumspectionShieldValue = 3;

    /// The ids the story's rules name (tutorial, acts, starting upgrades).
    StoryIds storyIds;
};

/// One role of roles.json that names a single record: its member name in the file, the
/// ContentRoles field it fills, and whether the game needs it (the validator says so when
/// it is missing). The loader and the validator both walk this one table.
struct ContentRoleEntry {
    using Field =
        std::variant<LevelSO * ContentRoles::*, DialogSO * ContentRoles::*, AbilitySO * ContentRoles::*>;
    const char* name;
    Field field;
    bool required = true;

    /// The record the role names in `roles` (null when not set).
    const void* Get(const ContentRoles& roles) const {
        return std::visit([&](auto member) -> const void* { return roles.*member; }, field);
    }
};

/// Every single-record role, in the order roles.json lists them.
inline constexpr ContentRoleEntry kContentRoleTable[] = {
    {"defaultCurrentLevel", &ContentRoles::defaultCurrentLevel},
    {"welcomeDialog", &ContentRoles::welcomeDialog},
    {"securityDialog", &ContentRoles::securityDialog},
    {"vulnareabilityDialog", &ContentRoles::vulnareabilityDialog},
    {"coreDialog", &ContentRoles::coreDialog},
    {"resourceDialog", &ContentRoles::resourceDialog},
    {"emptyDialog", &ContentRoles::emptyDialog},
    {"firstSystemAlertDialog", &ContentRoles::firstSystemAlertDialog},
    {"spiderDialog", &ContentRoles::spiderDialog},
    {"vampireDialog", &ContentRoles::vampireDialog},
    {"circumspectionShieldDialogSO", &ContentRoles::circumspectionShieldDialogSO},
    {"instaHackDialogSO", &ContentRoles::instaHackDialogSO},
    {"nullifierDialogSO", &ContentRoles::nullifierDialogSO},
    {"runtimeRepairDialogSO", &ContentRoles::runtimeRepairDialogSO},
    {"circumspectionShieldAbility", &ContentRoles::circumspectionShieldAbility},
    {"instaHackAbility", &ContentRoles::instaHackAbility},
    {"blindNullifierAbility", &ContentRoles::blindNullifierAbility},
    {"runtimeRepairAbility", &ContentRoles::runtimeRepairAbility},
    {"consoleDialog", &ContentRoles::consoleDialog, false},
};

}  // namespace hb
