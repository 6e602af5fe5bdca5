/*
 * Builds the level screen's menu, dialogs, help panel and key bindings in one pass and returns
 * pointers to the main objects. The openers are given their dialog and its cost text, which they
 * fill when tapped, while the confirming buttons act on the game state. The mode is read once at
 * the start and decides whether restarting gets a dialog. The keys are bound last, because they
 * need the buttons made before them and their order sets which button wins.
 */
#include "shell/LevelMenu.h"

#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "shell/HelpPanelLocalizationController.h"
#include "shell/InterfaceTexts.h"
#include "shell/KeyShortcuts.h"
#include "shell/MenuButtons.h"
#include "shell/ShellUi.h"
#include "shell/TextKeys.h"

namespace hb {

namespace {

using namespace shellui;

constexpr int kMenuOrder = 30;
constexpr int kHelpOrder = 35;

/// One language's half of the help panel: its title and text, as authored.
Object& HelpTexts(World& world, Object& panel, const char* name, bool russian) {
    // The group is centred in the 1200 by 620 help panel, which leaves a margin of 50 units on
    // every side.
    Object& group = Ui(world, &panel, name, {0.5f, 0.5f}, {}, {1100.0f, 520.0f});
    Words(Ui(world, &group, "Title", {0.5f, 0.0f}, {0.0f, 60.0f}, {1000.0f, 70.0f}),
          InterfaceTexts::SayIn(texts::kLevelHelpTitle, russian), 52.0f, kCyan, TextAlignment::MiddleCenter);
    Words(Ui(world, &group, "Text", {0.5f, 0.0f}, {0.0f, 240.0f}, {960.0f, 240.0f}),
          InterfaceTexts::SayIn(texts::kLevelHelp, russian), 36.0f, kInk, TextAlignment::UpperCenter, true);
    return group;
}

/// A leave or restart dialog: its title, and a body that the opener fills with the cost.
struct ExitDialog {
    DialogParts parts;
    // Starts empty; the opener writes the cost into it on each tap, before the dialog is shown.
    Text* cost = nullptr;
};

ExitDialog BuildExitDialog(World& world, const char* name, std::string_view titleKey) {
    // Room for four lines of cost: the lead, the coin, the act (which may wrap).
    const Vec2 panel{1100.0f, 560.0f};
    ExitDialog dialog{Dialog(world, name, panel, titleKey, {}), nullptr};
    // The offset is the box's centre: 130 down to its top edge plus half its height of 250. It so
    // ends at 380, above the buttons, which begin at 434 in the 560 high panel.
    dialog.cost = &Words(Ui(world, dialog.parts.panel, "Cost", {0.5f, 0.0f}, {0.0f, 130.0f + 125.0f},
                            {panel.x - 120.0f, 250.0f}),
                         "", 34.0f, kInk, TextAlignment::UpperCenter, true);
    return dialog;
}

}  // namespace

LevelMenuParts LevelMenu::Build(World& world) {
    LevelMenuParts parts;
    GameManager* game = GameManager::instance.Get();
    // Without a game state this is false, so the story layout with its restart dialog is built.
    const bool survival = game && game->IsInSurvivalMode();

    Object& menu = MakeCanvas(world, "LevelMenu", kMenuOrder).GetObject();
    parts.menu = &menu;
    const Vec2 size{300.0f, 90.0f};
    auto& leave = MenuButton<OpenLeaveAcceptDialog>(world, menu, "LeaveButton", {0.0f, 1.0f},
                                                    {24.0f + size.x * 0.5f, -24.0f - size.y * 0.5f}, size,
                                                    texts::kLevelDisconnect, 30.0f);
    // Positions are centres, so the leave button spans 24 to 324 across, and this one starts at
    // 340, a gap of 16 units.
    const Vec2 restartAt{24.0f + size.x * 1.5f + 16.0f, -24.0f - size.y * 0.5f};
    parts.leaveButton = &leave.GetObject();

    // --- the leave dialog ---
    ExitDialog leaveDialog = BuildExitDialog(world, "LeaveDialog", texts::kLevelLeaveTitle);
    leave.dialog = leaveDialog.parts.root;
    leave.costText = leaveDialog.cost;
    parts.leaveDialog = leaveDialog.parts.root;
    auto& disconnect = MenuButton<DisconnectFromLevelButton>(
        world, *leaveDialog.parts.panel, "DisconnectButton", {0.5f, 1.0f}, {-200.0f, -80.0f}, {340.0f, 92.0f},
        texts::kLevelDisconnect, 34.0f);
    // The button hides this dialog itself before it ends the level as a defeat.
    disconnect.leaveDialog = leaveDialog.parts.root;
    Button& cancel =
        DialogButton(world, *leaveDialog.parts.panel, "CancelButton", {200.0f, -80.0f}, texts::kMenuNo);
    Ref<OpenLeaveAcceptDialog> leaveRef(&leave);
    // The listener belongs to the opener and holds a Ref to it, since closing goes through the
    // opener's own dialog reference.
    cancel.AddListener(Ref<Component>(&leave), [leaveRef] { leaveRef->CloseDialog(); });

    // --- Restart: at once in survival (nothing is recorded), behind its cost in story ---
    Button* restartConfirm = nullptr;
    // Both pointers stay null in survival, where no restart dialog exists, and the key bindings
    // below check for that.
    Button* restartCancel = nullptr;
    if (survival) {
        MenuButton<RestartButton>(world, menu, "RestartButton", {0.0f, 1.0f}, restartAt, size,
                                  texts::kLevelRestart, 30.0f);
    } else {
        auto& opener = MenuButton<OpenRestartDialog>(world, menu, "RestartButton", {0.0f, 1.0f}, restartAt,
                                                     size, texts::kLevelRestart, 30.0f);
        ExitDialog restartDialog = BuildExitDialog(world, "RestartDialog", texts::kLevelRestartTitle);
        opener.dialog = restartDialog.parts.root;
        opener.costText = restartDialog.cost;
        parts.restartDialog = restartDialog.parts.root;
        auto& confirm =
            MenuButton<RestartButton>(world, *restartDialog.parts.panel, "RestartConfirmButton", {0.5f, 1.0f},
                                      {-200.0f, -80.0f}, {340.0f, 92.0f}, texts::kLevelRestart, 34.0f);
        restartConfirm = confirm.GetObject().GetComponent<Button>();
        restartCancel = &DialogButton(world, *restartDialog.parts.panel, "RestartCancelButton",
                                      {200.0f, -80.0f}, texts::kMenuNo);
        Ref<OpenRestartDialog> openerRef(&opener);
        restartCancel->AddListener(Ref<Component>(&opener), [openerRef] { openerRef->CloseDialog(); });
    }
    // Both branches name the menu's button "RestartButton", so one lookup serves either mode. The
    // dialog's confirm button has another name and another parent.
    parts.restartButton = menu.FindChild("RestartButton");

    // --- the help panel, on a story player's first level ---
    DialogParts help = Dialog(world, "LevelHelpPanel", {1200.0f, 620.0f}, {}, {});
    // The help panel gets a higher order than the menu canvas, 35 against 30.
    help.root->GetComponent<Canvas>()->sortingOrder = kHelpOrder;
    Object& english = HelpTexts(world, *help.panel, "HelpEN", false);
    Object& russian = HelpTexts(world, *help.panel, "HelpRU", true);
    // The Russian half must start hidden, because the controller changes nothing for an English
    // reader and both halves would show at once.
    russian.SetActive(false);
    auto& languages = help.panel->AddComponent<HelpPanelLocalizationController>();
    languages.enTexts = {&english};
    languages.ruTexts = {&russian};
    auto& close =
        MenuButton<CloseLevelHelpPanelButton>(world, *help.panel, "CloseHelpButton", {0.5f, 1.0f},
                                              {0.0f, -80.0f}, {380.0f, 92.0f}, texts::kLevelHelpClose, 38.0f);
    close.levelHelpPanel = help.root;
    // The flag is set when the panel is closed, not when it is shown, so a level left with the
    // help still open shows it again next time.
    const bool firstLevel = game && !survival && !game->GetHelpPanelWasAppeared();
    help.root->SetActive(firstLevel);
    parts.helpPanel = help.root;

    // --- the keyboard: the open panel first, then the leave button ---
    auto& keys = menu.AddComponent<KeyShortcuts>();
    // Once the level has its result, its result screen is the way on.
    keys.enabled = [] { return GameManager::instance && !GameManager::instance->HasLevelResult(); };
    Button& closeButton = *close.GetObject().GetComponent<Button>();
    // The first bound button that is shown and interactable takes the key, and one key clicks at
    // most one button per frame. With the leave dialog open and the help closed, Escape skips the
    // hidden close button and reaches Cancel.
    keys.Bind(Key::Return, closeButton);
    keys.Bind(Key::Escape, closeButton);
    keys.Bind(Key::Return, *disconnect.GetObject().GetComponent<Button>());
    keys.Bind(Key::Escape, cancel);
    if (restartConfirm) keys.Bind(Key::Return, *restartConfirm);
    if (restartCancel) keys.Bind(Key::Escape, *restartCancel);
    // Bound last for Escape: placed earlier, the visible leave button would take the key from the
    // dialogs' cancel buttons.
    keys.Bind(Key::Escape, *leave.GetObject().GetComponent<Button>());
    return parts;
}

}  // namespace hb
