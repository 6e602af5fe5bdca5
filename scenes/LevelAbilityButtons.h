#pragma once
// LevelAbilityButtons: the four active-ability buttons of a level, in a row at the
// bottom right of the HUD, beside the zoom buttons, each locked until its story upgrade is bought (content
// roles name the upgrades):
//
//   ShieldAbilityButton     ShieldAbilityController     (charges left in the corner)
//   InstaHackAbilityButton  InstaHackAbilityController  (charges left in the corner)
//   BlindNullifierButton    BlindNullifierController    ("Ready" panel while armed,
//                                                        connections to recharge in the corner)
//   RuntimeRepairButton     RuntimeRepairController
//
// Every button has the children "Icon", "DisableOverlay" (its fill shows the used part),
// "Lock" and a "Label" above it. The HUD also gets the
// FirstTimeActiveAbilityUsedDialogController with the three first-use dialogs.

#include "engine/Ref.h"
#include "play/LevelBot.h"

namespace hb {

class BlindNullifierController;
class FirstTimeActiveAbilityUsedDialogController;
class InstaHackAbilityController;
class Object;
class RuntimeRepairController;
class ShieldAbilityController;
class World;

struct LevelAbilityButtonsParts {
    Ref<ShieldAbilityController> shield;
    Ref<InstaHackAbilityController> instaHack;
    Ref<BlindNullifierController> nullifier;
    Ref<RuntimeRepairController> repair;
    Ref<FirstTimeActiveAbilityUsedDialogController> firstUse;
};

class LevelAbilityButtons {
public:
    static constexpr const char* kShieldName = AbilityButtonNames::shield;
    static constexpr const char* kInstaHackName = AbilityButtonNames::instaHack;
    static constexpr const char* kNullifierName = AbilityButtonNames::nullifier;
    static constexpr const char* kRepairName = AbilityButtonNames::repair;

    /// Adds the buttons under `hud` (a UI object of the level's HUD canvas).
    static LevelAbilityButtonsParts Build(World& world, Object& hud);
};

}  // namespace hb
