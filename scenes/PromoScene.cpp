/*
 * Stages the console scene: prompt lines on the left, windows on the right, a key legend, a way
 * back and the story's dialog panel. BuildPromoScene creates the lines and windows hidden and
 * gives their addresses to the ConsoleStringsController on the same canvas. The welcome dialog
 * comes from the content database, if one is installed. RegisterPromoScene binds the builder to
 * the scene's name, with the Loader created first.
 */
#include "scenes/PromoScene.h"

#include <string>

#include "core/SceneNames.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRaycast.h"
#include "persistence/ContentDatabase.h"
#include "persistence/ContentRoles.h"
#include "scenes/ManagerTemplates.h"
#include "shell/ConsoleStringsController.h"
#include "shell/InterfaceTexts.h"
#include "shell/KeyShortcuts.h"
#include "shell/MenuButtons.h"
#include "shell/PromoUITextTypeWriter.h"
#include "shell/ShellUi.h"
#include "shell/TextKeys.h"
#include "story/DialogController.h"
#include "story/StoryPanels.h"

namespace hb {

namespace {

using namespace shellui;

// A prompt line; the typewriter takes the text it finds at creation, so the line is
// filled in the player's language before the typewriter is added.
Object& Line(World& world, Object& screen, const char* name, float y, std::string_view key) {
    // The x is the left margin of 120 plus half the width of 1120, so the lines run from 120 to
    // 1240 and their left-aligned text starts at the same edge.
    Object& o = Ui(world, &screen, name, {0.0f, 0.0f}, {120.0f + 560.0f, y}, {1120.0f, 56.0f});
    Words(o, InterfaceTexts::Say(key), 36.0f, kGreen, TextAlignment::MiddleLeft);
    o.AddComponent<PromoUITextTypeWriter>();
    o.SetActive(false);
    return o;
}

// Positions count from the right edge of the screen: at x -380 a window 620 wide spans -690 to
// -70. The three windows are 290 apart and 260 tall, which leaves 30 between them.
Object& ConsoleWindow(World& world, Object& screen, const char* name, Vec2 position, std::string_view key) {
    Object& o = Ui(world, &screen, name, {1.0f, 0.0f}, position, {620.0f, 260.0f});
    Picture(o, "panel", kWhite);
    Label(Ui(world, &o, "Text", {0.5f, 0.5f}, {}, {560.0f, 210.0f}), key, 28.0f, kCyan,
          TextAlignment::UpperLeft, true);
    o.SetActive(false);
    return o;
}

}  // namespace

void BuildPromoScene(World& world) {
    ui::InstallUiRaycaster(world);
    Backdrop(world);
    Object& screen = MakeCanvas(world, "Console", kScreenOrder).GetObject();

    auto& console = screen.AddComponent<ConsoleStringsController>();
    console.lineOne = &Line(world, screen, "LineOne", 140.0f, texts::kPromoLine1);
    console.lineTwo = &Line(world, screen, "LineTwo", 220.0f, texts::kPromoLine2);
    console.lineThree = &Line(world, screen, "LineThree", 300.0f, texts::kPromoLine3);
    console.lineFour = &Line(world, screen, "LineFour", 380.0f, texts::kPromoLine4);
    console.lineFive = &Line(world, screen, "LineFive", 460.0f, texts::kPromoLine5);
    console.consoles = {
        &ConsoleWindow(world, screen, "ConsoleOne", {-380.0f, 220.0f}, texts::kPromoConsole1),
        &ConsoleWindow(world, screen, "ConsoleTwo", {-380.0f, 510.0f}, texts::kPromoConsole2),
        &ConsoleWindow(world, screen, "ConsoleThree", {-380.0f, 800.0f}, texts::kPromoConsole3),
    };
    // Without a database the dialog field is left as the controller initialised it, and the rest
    // of the scene is still built.
    if (const ContentDatabase* content = ContentDatabase::Get())
        console.dialog = content->Roles().welcomeDialog;

    Label(Ui(world, &screen, "Keys", {0.0f, 1.0f}, {120.0f + 560.0f, -70.0f}, {1120.0f, 48.0f}),
          texts::kPromoKeys, 26.0f, kLabel, TextAlignment::MiddleLeft);
    auto& back =
        MenuButton<BackToMainMenuButton>(world, screen, "BackButton", {1.0f, 1.0f}, {-230.0f, -70.0f},
                                         {360.0f, 80.0f}, texts::kMenuBack, 34.0f);
    // Escape is bound to the back button itself, so the key and the pointer lead to the same
    // action.
    screen.AddComponent<KeyShortcuts>().Bind(Key::Escape, *back.GetObject().GetComponent<Button>());
    // Where S opens its dialog. The console is a show: what it shows of the story is not
    // the player's progress.
    StoryPanels::BuildDialogPanel(world).recordsProgress = false;
}

void RegisterPromoScene(World& world, const ManagerTemplates& templates) {
    // The copy of the templates lives in the registered function, which can run long after this
    // call has returned.
    world.Scenes().RegisterScene(std::string(scenes::kPromo), [templates](World& w) {
        CreateLoader(w, templates);
        BuildPromoScene(w);
    });
}

}  // namespace hb
