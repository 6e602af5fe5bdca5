/*
 * Builds the row of four ability buttons on the level HUD and connects each to its controller.
 * AbilitySlot makes the visible parts in their locked look and returns pointers to them; Wire
 * hands these and the ability from the content to the controller on the same button. What differs
 * between abilities, the step counter and the ready glow, is connected by hand in Build. Nothing
 * here unlocks a button or changes its look later; the parts are handed to the controllers for
 * that.
 */
#include "scenes/LevelAbilityButtons.h"

#include <array>

#include <string>

#include "abilities/BlindNullifierController.h"
#include "abilities/FirstTimeActiveAbilityUsedDialogController.h"
#include "abilities/InstaHackAbilityController.h"
#include "abilities/RuntimeRepairController.h"
#include "abilities/ShieldAbilityController.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiRect.h"
#include "persistence/ContentDatabase.h"
#include "shell/InterfaceTexts.h"
#include "shell/Palette.h"
#include "shell/TextKeys.h"

namespace hb {

namespace {

using namespace palette;
using namespace ui;
using InterfaceTexts::Say;
// Tints the overlay that covers a button; kArmed tints the glow behind the nullifier's icon.
constexpr Color kUsed{0.0f, 0.02f, 0.05f, 0.78f};
constexpr Color kArmed{1.0f, 0.5f, 0.15f, 0.8f};

constexpr float kMargin = 24.0f;
constexpr Vec2 kSize{120.0f, 120.0f};
// Also widens the labels: 120 + 18 = 138 is the distance from one button to the next, so
// neighbouring names meet without overlapping.
constexpr float kGap = 18.0f;
// Must match the size of the zoom buttons' column, as the row only leaves room for it and does not
// look at the real one.
constexpr Vec2 kZoomColumn{120.0f, 120.0f};  // the level HUD's zoom buttons, bottom right
constexpr int kButtons = 4;

/// A row along the bottom edge, from the corner leftwards, the zoom column first: under the
/// thumb, and clear of the level menu at the bottom left on a 4:3 screen too. Left to right
/// by index.
std::array<Spot, kButtons> RowSpots() {
    Run row = Run::Row(at::kBottomRight, {kMargin, kMargin}, kGap);
    // The result is dropped on purpose: this step only moves the row past the zoom column.
    row.Next(kZoomColumn);
    std::array<Spot, kButtons> spots;
    // Counts down because the row grows leftwards. Button 3 starts 24 + 120 + 18 = 162 from the
    // right edge, and each lower index 138 further, so button 0 starts at 576.
    for (int i = kButtons - 1; i >= 0; --i) spots[static_cast<size_t>(i)] = row.Next(kSize);
    return spots;
}

// Pointers to one button's parts, which belong to the world. `steps` and `ready` stay null for a
// button built without them.
struct Slot {
    Object* button = nullptr;
    Image* icon = nullptr;
    Image* overlay = nullptr;
    Object* lock = nullptr;
    Text* steps = nullptr;
    Object* ready = nullptr;
};

/// One button in the locked look of the scene: not interactable, icon hidden, lock shown.
Slot AbilitySlot(World& world, Object& hud, const char* name, int index, const char* icon,
                 const std::string& label, bool withSteps, bool withReady) {
    Slot s;
    // The index must be 0 to 3; the array access does not check it.
    Object& o = Ui(world, &hud, name, RowSpots()[static_cast<size_t>(index)]);
    Picture(o, "button", kWhite, {.catchesPointer = true});
    o.AddComponent<Button>().interactable = false;
    s.button = &o;
    if (withReady) {
        // Behind the icon: the button glows while the nullifier waits for its node.
        Object& ready = Ui(world, &o, "Ready", Pin(at::kCentre, Inside(kSize, {6.0f, 6.0f})));
        Picture(ready, nullptr, kArmed);
        ready.SetActive(false);
        s.ready = &ready;
    }
    // The parts are made from back to front: glow, icon, overlay, lock. Changing the order would
    // change what covers what.
    Object& iconObject = Ui(world, &o, "Icon", Pin(at::kCentre, {76.0f, 76.0f}));
    s.icon = &Picture(iconObject, icon, kWhite, {.keepAspect = true});
    iconObject.SetActive(false);
    Object& overlay = Ui(world, &o, "DisableOverlay", Pin(at::kCentre, Inside(kSize, {5.0f, 5.0f})));
    s.overlay = &Picture(overlay, nullptr, kUsed);
    s.overlay->fillMethod = FillMethod::Vertical;
    s.overlay->fillOrigin = 0;
    // An amount of 0 hides the overlay although its object is active; a controller shows it by
    // raising the amount.
    s.overlay->SetFillAmount(0.0f);
    Object& lock = Ui(world, &o, "Lock", Pin(at::kCentre, {56.0f, 56.0f}));
    Picture(lock, "icon_lock", kLabel, {.keepAspect = true});
    s.lock = &lock;
    if (withSteps)
        s.steps = &Words(Ui(world, &o, "Steps", Pin(at::kTopRight, {48.0f, 40.0f}, {0.0f, 4.0f})), "", 34.0f,
                         kAmber, TextAlignment::MiddleCenter);
    // The name over the button, as wide as the button and its gap.
    Words(Ui(world, &o, "Label", Spot{at::kTop, {0.0f, -18.0f}, {kSize.x + kGap, 26.0f}}), label, 17.0f,
          kLabel, TextAlignment::MiddleCenter);
    return s;
}

// A template, because it relies only on the four controllers having fields of the same names. The
// step text is left out, as not every slot has one.
template <class C>
void Wire(C& controller, const Slot& s, AbilitySO* ability) {
    controller.abilityIcon = s.icon;
    controller.disableOverlay = s.overlay;
    controller.isUnlockedOverlay = s.lock;
    controller.ability = ability;
}

}  // namespace

LevelAbilityButtonsParts LevelAbilityButtons::Build(World& world, Object& hud) {
    LevelAbilityButtonsParts parts;
    const ContentDatabase* content = ContentDatabase::Get();
    // Without a content database the buttons are still built, with default roles in place of the
    // abilities and dialogs.
    const ContentRoles roles = content ? content->Roles() : ContentRoles{};

    // The last two arguments ask for a step counter and a ready glow; the shield has the counter
    // alone.
    const Slot shield =
        AbilitySlot(world, hud, kShieldName, 0, "icon_shield", Say(texts::kLevelShield), true, false);
    auto& shieldController = shield.button->AddComponent<ShieldAbilityController>();
    Wire(shieldController, shield, roles.circumspectionShieldAbility);
    shieldController.stepsText = shield.steps;
    parts.shield = &shieldController;

    const Slot insta = AbilitySlot(world, hud, kInstaHackName, 1, "icon_instahack",
                                   Say(texts::kLevelInstaHack), true, false);
    auto& instaController = insta.button->AddComponent<InstaHackAbilityController>();
    Wire(instaController, insta, roles.instaHackAbility);
    instaController.stepsText = insta.steps;
    parts.instaHack = &instaController;

    const Slot nullifier =
        AbilitySlot(world, hud, kNullifierName, 2, "icon_nullifier", Say(texts::kLevelNullifier), true, true);
    auto& nullifierController = nullifier.button->AddComponent<BlindNullifierController>();
    Wire(nullifierController, nullifier, roles.blindNullifierAbility);
    // The nullifier is the one ability that waits for a target node, so it alone gets the glow.
    nullifierController.readyOverlay = nullifier.ready;
    nullifierController.stepsText = nullifier.steps;
    parts.nullifier = &nullifierController;

    // Built without counter or glow, so its slot has null for both and Wire connects all there is.
    const Slot repair =
        AbilitySlot(world, hud, kRepairName, 3, "icon_repair", Say(texts::kLevelRepair), false, false);
    auto& repairController = repair.button->AddComponent<RuntimeRepairController>();
    Wire(repairController, repair, roles.runtimeRepairAbility);
    parts.repair = &repairController;

    // Sits on the HUD and not on a button, because one component holds the first-use dialogs of
    // all four abilities.
    auto& firstUse = hud.AddComponent<FirstTimeActiveAbilityUsedDialogController>();
    firstUse.circumspectionShieldDialogSO = roles.circumspectionShieldDialogSO;
    firstUse.instaHackDialogSO = roles.instaHackDialogSO;
    firstUse.nullifierDialogSO = roles.nullifierDialogSO;
    firstUse.runtimeRepairDialogSO = roles.runtimeRepairDialogSO;
    parts.firstUse = &firstUse;
    return parts;
}

}  // namespace hb
