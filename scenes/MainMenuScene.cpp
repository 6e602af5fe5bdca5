/*
 * Builds the game's first screen in code: a column of buttons, two dialogs and the shortcuts that
 * work them. BuildMainMenuScene makes the menu buttons first, keeps references to the story and
 * support ones, and hands each of those its dialog's root once the dialog exists. Buttons inside
 * the dialogs then act through these two behaviours or carry a difficulty choice of their own. The
 * keys come last because they bind to buttons that must already be there. RegisterMainMenuScene
 * ties the builder to the scene's name and has the Loader created before the screen.
 */
#include "scenes/MainMenuScene.h"

#include <string>

#include "core/SceneNames.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRaycast.h"
#include "scenes/ManagerTemplates.h"
#include "shell/CanvasFit.h"
#include "shell/KeyShortcuts.h"
#include "shell/MenuButtons.h"
#include "shell/OpenInBrowser.h"
#include "shell/ShellSettings.h"
#include "shell/ShellUi.h"
#include "shell/TextKeys.h"
#include "survival/SurvivalMapButtons.h"

namespace hb {

namespace {

using namespace shellui;

}  // namespace

void BuildMainMenuScene(World& world) {
    ui::InstallUiRaycaster(world);
    Backdrop(world);
    Object& menu = MakeCanvas(world, "MainMenu", kScreenOrder).GetObject();
    menu.AddComponent<CanvasFit>();  // the whole column of buttons on a 20:9 screen too

    Label(Ui(world, &menu, "Title", {0.5f, 0.0f}, {0.0f, 190.0f}, {1400.0f, 150.0f}), texts::kMenuTitle,
          132.0f, kCyan, TextAlignment::MiddleCenter);
    Label(Ui(world, &menu, "Tagline", {0.5f, 0.0f}, {0.0f, 295.0f}, {1400.0f, 60.0f}), texts::kMenuTagline,
          36.0f, kLabel, TextAlignment::MiddleCenter);

    const Vec2 size{600.0f, 100.0f};
    // Each call of next() hands out the current slot and moves on by 116, the 100 of a button's
    // height plus a gap of 16: the story button sits at 400, survival at 516, daily at 632. The
    // order of the calls below is therefore the order on screen.
    float y = 400.0f;
    auto next = [&y] {
        const float at = y;
        y += 116.0f;
        return Vec2{0.0f, at};
    };
    auto& story = MenuButton<OpenGameModeSelectionDialog>(world, menu, "StoryButton", {0.5f, 0.0f}, next(),
                                                          size, texts::kMenuStory, 44.0f);
    MenuButton<OpenSurvivalMapButton>(world, menu, "SurvivalButton", {0.5f, 0.0f}, next(), size,
                                      texts::kMenuSurvival, 44.0f);
    auto& daily = MenuButton<CallbackButton>(world, menu, "DailyButton", {0.5f, 0.0f}, next(), size,
                                             texts::kMenuDaily, 44.0f);
    daily.action = [] { LoadScene(scenes::kDaily); };
    MenuButton<SettingsButton>(world, menu, "SettingsButton", {0.5f, 0.0f}, next(), size,
                               texts::kMenuSettings, 44.0f);
    // Support asks for a rating in the store: a build that knows no store page has nothing to ask.
    const bool hasStorePage = !ShellSettings::StoreUrl().empty();
    // The button is created even when it is not offered, because the support dialog further down
    // is wired to it. Only an offered button takes a slot: with a store page it sits at 864 and
    // Exit at 980, without one Exit moves up to 864 and leaves no hole.
    auto& support =
        MenuButton<OpenChooseSupportDialog>(world, menu, "SupportButton", {0.5f, 0.0f},
                                            hasStorePage ? next() : Vec2{}, size, texts::kMenuSupport, 44.0f);
    support.GetObject().SetActive(hasStorePage);
    MenuButton<ExitGameButton>(world, menu, "ExitButton", {0.5f, 0.0f}, next(), size, texts::kMenuExit,
                               44.0f);
    auto& console = MenuButton<CallbackButton>(world, menu, "ConsoleButton", {1.0f, 1.0f}, {-190.0f, -60.0f},
                                               {340.0f, 72.0f}, texts::kMenuConsole, 28.0f);
    console.action = [] { LoadScene(scenes::kPromo); };

    // --- the difficulty dialog ---
    DialogParts difficulty =
        Dialog(world, "DifficultyDialog", {1240.0f, 560.0f}, texts::kDifficultyTitle, {});
    // The story button was made before its dialog, so the link is set here; the same goes for
    // support.dialog below.
    story.selectDialog = difficulty.root;
    auto& easy = MenuButton<ChoseDifficultyAndOpenStoryMapButton>(
        world, *difficulty.panel, "EasyButton", {0.5f, 0.0f}, {-300.0f, 200.0f}, {480.0f, 100.0f},
        texts::kDifficultyEasy, 44.0f);
    easy.isEasy = true;
    auto& normal = MenuButton<ChoseDifficultyAndOpenStoryMapButton>(
        world, *difficulty.panel, "NormalButton", {0.5f, 0.0f}, {300.0f, 200.0f}, {480.0f, 100.0f},
        texts::kDifficultyNormal, 44.0f);
    normal.isEasy = false;
    Label(Ui(world, difficulty.panel, "EasyHint", {0.5f, 0.0f}, {-300.0f, 330.0f}, {500.0f, 140.0f}),
          texts::kDifficultyEasyHint, 30.0f, kLabel, TextAlignment::UpperCenter, true);
    Label(Ui(world, difficulty.panel, "NormalHint", {0.5f, 0.0f}, {300.0f, 330.0f}, {500.0f, 140.0f}),
          texts::kDifficultyNormalHint, 30.0f, kLabel, TextAlignment::UpperCenter, true);
    Button& difficultyBack =
        DialogButton(world, *difficulty.panel, "BackButton", {0.0f, -80.0f}, texts::kMenuBack);
    Ref<OpenGameModeSelectionDialog> storyRef(&story);
    difficultyBack.AddListener(Ref<Component>(&story), [storyRef] { storyRef->CloseDialog(); });

    // --- the support dialog ---
    DialogParts supportDialog =
        Dialog(world, "SupportDialog", {1100.0f, 560.0f}, texts::kSupportTitle, texts::kSupportText);
    support.dialog = supportDialog.root;
    Object& rateStatus =
        Ui(world, supportDialog.panel, "RateStatus", {0.5f, 0.0f}, {0.0f, 340.0f}, {980.0f, 90.0f});
    Words(rateStatus, "", 28.0f, kLabel, TextAlignment::MiddleCenter, true);
    // The component sits on the object whose text was just created empty, and the support button
    // reaches it through its status field.
    support.status = &rateStatus.AddComponent<OpenInBrowser>();
    Ref<OpenChooseSupportDialog> supportRef(&support);
    Button& rate = DialogButton(world, *supportDialog.panel, "RateButton", {-220.0f, -80.0f},
                                texts::kSupportRate, {420.0f, 92.0f});
    rate.AddListener(Ref<Component>(&support), [supportRef] { supportRef->RateUs(); });
    Button& supportClose =
        DialogButton(world, *supportDialog.panel, "CloseButton", {220.0f, -80.0f}, texts::kMenuClose);
    supportClose.AddListener(Ref<Component>(&support), [supportRef] { supportRef->CloseDialog(); });

    // --- the keyboard ---
    auto& keys = menu.AddComponent<KeyShortcuts>();
    // Return and Escape each get two bindings, one for either dialog. GetObject() leads from the
    // button's behaviour to the Button beside it, which is what Bind takes.
    keys.Bind(Key::Return, *normal.GetObject().GetComponent<Button>());
    keys.Bind(Key::Escape, difficultyBack);
    keys.Bind(Key::Return, rate);
    keys.Bind(Key::Escape, supportClose);
}

void RegisterMainMenuScene(World& world, const ManagerTemplates& templates) {
    // The templates are captured by value, so the builder still has them whenever the scene is
    // loaded, even if the caller's object is gone by then.
    world.Scenes().RegisterScene(std::string(scenes::kMainMenu), [templates](World& w) {
        CreateLoader(w, templates);
        BuildMainMenuScene(w);
    });
}

}  // namespace hb
