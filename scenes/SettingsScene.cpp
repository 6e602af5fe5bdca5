/*
 * Builds the settings page and its two dialogs in a world, then links them with component pointers
 * and button listeners. The page's controls come first, each dialog follows and its root is handed
 * back to the button that opens it, and the key bindings come last because they refer to buttons
 * of all three. The finished objects carry the behaviour from there; the builder keeps nothing for
 * itself. It runs inside the registered scene builder, after the Loader.
 */
#include "scenes/SettingsScene.h"

#include <string>

#include "core/SceneNames.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiRect.h"
#include "scenes/ManagerTemplates.h"
#include "scenes/RecentRuns.h"
#include "shell/KeepRunsButton.h"
#include "shell/KeyShortcuts.h"
#include "shell/LanguageButtons.h"
#include "shell/MenuButtons.h"
#include "shell/MusicController.h"
#include "shell/OpenInBrowser.h"
#include "shell/ShellSettings.h"
#include "shell/ShellUi.h"
#include "shell/SoundController.h"
#include "shell/TextKeys.h"

namespace hb {

namespace {

using namespace shellui;

// Both are centres, measured from the middle of the canvas: the 420 wide label covers -630 to -210
// and a 700 wide control -120 to 580, which leaves 90 between them.
constexpr float kRowLabelX = -420.0f;
constexpr float kRowControlX = 230.0f;

// The label's object takes the slider's name with "Label" added, so two rows need different names.
// The controller is added last, to an object whose slider already has its range and whole steps.
template <class Controller>
void VolumeRow(World& world, Object& screen, const char* name, float y, std::string_view key) {
    Label(Ui(world, &screen, (std::string(name) + "Label").c_str(), {0.5f, 0.0f}, {kRowLabelX, y},
             {420.0f, 70.0f}),
          key, 40.0f, kLabel, TextAlignment::MiddleLeft);
    Object& o = Ui(world, &screen, name, {0.5f, 0.0f}, {kRowControlX, y}, {700.0f, 56.0f});
    o.AddComponent<Image>().color = kCyan;
    auto& slider = o.AddComponent<Slider>();
    slider.SetRange(1.0f, 10.0f);
    slider.SetWholeNumbers(true);
    o.AddComponent<Controller>();
}

}  // namespace

void BuildSettingsScene(World& world) {
    ui::InstallUiRaycaster(world);
    Backdrop(world);
    Object& screen = MakeCanvas(world, "Settings", kScreenOrder).GetObject();
    Label(Ui(world, &screen, "Title", {0.5f, 0.0f}, {0.0f, 120.0f}, {1200.0f, 110.0f}), texts::kMenuSettings,
          84.0f, kCyan, TextAlignment::MiddleCenter);

    VolumeRow<MusicController>(world, screen, "MusicSlider", 260.0f, texts::kSettingsMusic);
    VolumeRow<SoundController>(world, screen, "SoundSlider", 350.0f, texts::kSettingsSound);

    Label(Ui(world, &screen, "LanguageLabel", {0.5f, 0.0f}, {kRowLabelX, 450.0f}, {420.0f, 70.0f}),
          texts::kSettingsLanguage, 40.0f, kLabel, TextAlignment::MiddleLeft);
    const Vec2 wide{700.0f, 96.0f};
    auto& language =
        MenuButton<OpenChooseLanguageDialog>(world, screen, "LanguageButton", {0.5f, 0.0f},
                                             {kRowControlX, 450.0f}, wide, texts::kSettingsLanguageName);
    Label(Ui(world, &screen, "KeepRunsLabel", {0.5f, 0.0f}, {kRowLabelX, 560.0f}, {420.0f, 70.0f}),
          texts::kSettingsKeepRuns, 36.0f, kLabel, TextAlignment::MiddleLeft, true);
    // Two buttons share the width of one wide control: centred 178 either side of 230 they cover
    // -120 to 224 and 236 to 580, a gap of 12 between them.
    const Vec2 half{344.0f, 96.0f};
    MenuButton<KeepRunsButton>(world, screen, "KeepRunsButton", {0.5f, 0.0f}, {kRowControlX - 178.0f, 560.0f},
                               half, texts::kSettingsKeepRunsOff);
    Button* runsClose = RecentRuns::Build(world, screen, {kRowControlX + 178.0f, 560.0f}, half);
    auto& restart =
        MenuButton<OpenRestartStoryModeDialog>(world, screen, "RestartStoryButton", {0.5f, 0.0f},
                                               {kRowControlX, 670.0f}, wide, texts::kSettingsRestartStory);
    auto& devblog = MenuButton<VisitDevblogButton>(world, screen, "DevblogButton", {0.5f, 0.0f},
                                                   {kRowControlX, 780.0f}, wide, texts::kSettingsDevblog);
    // Decided once, as the scene is built. A hidden button is still a complete object, so the
    // status object below is wired to it either way.
    devblog.GetObject().SetActive(!ShellSettings::DevblogUrl().empty());  // a build without a devblog
    Object& devblogStatus =
        Ui(world, &screen, "DevblogStatus", {0.5f, 0.0f}, {kRowControlX, 850.0f}, {1000.0f, 50.0f});
    Words(devblogStatus, "", 28.0f, kLabel, TextAlignment::MiddleCenter, true);
    devblog.status = &devblogStatus.AddComponent<OpenInBrowser>();
    Object& note = Ui(world, &screen, "RestartedNote", {0.5f, 0.0f}, {0.0f, 858.0f}, {1400.0f, 60.0f});
    Label(note, texts::kSettingsRestarted, 34.0f, kGreen, TextAlignment::MiddleCenter);
    // Hidden until the Yes listener below turns it on; no listener here turns it off again.
    note.SetActive(false);
    auto& back = MenuButton<BackToMainMenuButton>(world, screen, "BackButton", {0.5f, 1.0f}, {0.0f, -110.0f},
                                                  {480.0f, 96.0f}, texts::kMenuBack);

    // --- the language dialog ---
    DialogParts languageDialog =
        Dialog(world, "LanguageDialog", {1000.0f, 460.0f}, texts::kLanguageTitle, {});
    // The opener was made before its dialog, so its pointer to the dialog can only be filled in
    // now.
    language.dialog = languageDialog.root;
    auto& english =
        MenuButton<SelectEnglishButton>(world, *languageDialog.panel, "EnglishButton", {0.5f, 0.0f},
                                        {-220.0f, 200.0f}, {380.0f, 100.0f}, texts::kSettingsEnglish);
    english.dialog = languageDialog.root;
    auto& russian =
        MenuButton<SelectRussianButton>(world, *languageDialog.panel, "RussianButton", {0.5f, 0.0f},
                                        {220.0f, 200.0f}, {380.0f, 100.0f}, texts::kSettingsRussian);
    russian.dialog = languageDialog.root;
    Button& languageClose =
        DialogButton(world, *languageDialog.panel, "CloseButton", {0.0f, -80.0f}, texts::kMenuClose);
    Ref<OpenChooseLanguageDialog> languageRef(&language);
    languageClose.AddListener(Ref<Component>(&language), [languageRef] { languageRef->CloseDialog(); });

    // --- the restart-story dialog ---
    DialogParts restartDialog = Dialog(world, "RestartStoryDialog", {1100.0f, 400.0f},
                                       texts::kSettingsRestartStory, texts::kSettingsRestartConfirm);
    restart.dialog = restartDialog.root;
    auto& yes =
        MenuButton<RestartStoryModeButton>(world, *restartDialog.panel, "YesButton", {0.5f, 1.0f},
                                           {-200.0f, -80.0f}, {340.0f, 92.0f}, texts::kMenuYes, 38.0f);
    Button& no = DialogButton(world, *restartDialog.panel, "NoButton", {200.0f, -80.0f}, texts::kMenuNo);
    Ref<OpenRestartStoryModeDialog> restartRef(&restart);
    Ref<Object> noteRef(&note);
    Button& yesButton = *yes.GetObject().GetComponent<Button>();
    // This adds to what RestartStoryModeButton does on the same object: it only closes the dialog
    // and shows the note. The opener owns the listener, while the note is a separate object and is
    // looked up through its Ref at the time of the click.
    yesButton.AddListener(Ref<Component>(&restart), [restartRef, noteRef] {
        restartRef->CloseDialog();
        if (Object* n = noteRef.Get()) n->SetActive(true);
    });
    no.AddListener(Ref<Component>(&restart), [restartRef] { restartRef->CloseDialog(); });

    // --- the keyboard: dialogs first ---
    auto& keys = screen.AddComponent<KeyShortcuts>();
    // Escape has up to four buttons, listed from the dialogs down to the page. Back comes last
    // because it is on the page even while a dialog lies over it; placed earlier it would be
    // reached before the dialog's own button.
    if (runsClose) keys.Bind(Key::Escape, *runsClose);
    keys.Bind(Key::Escape, languageClose);
    keys.Bind(Key::Return, languageClose);  // the language stays as it is
    // Erasing the story takes a tap on "Yes": Return, like Escape, answers "No".
    keys.Bind(Key::Return, no);
    keys.Bind(Key::Escape, no);
    keys.Bind(Key::Escape, *back.GetObject().GetComponent<Button>());
}

void RegisterSettingsScene(World& world, const ManagerTemplates& templates) {
    // Replaces the Loader-only builder that SceneCatalog::RegisterAll gives every scene name
    // first, so it has to be called after that loop.
    world.Scenes().RegisterScene(std::string(scenes::kSettings), [templates](World& w) {
        CreateLoader(w, templates);
        BuildSettingsScene(w);
    });
}

}  // namespace hb
