/*
 * Assembles the playable level and can also play it without a person. RegisterLevelScene stores a
 * recipe that runs when the scene loads: the Loader brings in the managers, BuildLevelScene adds
 * the generator and alert logic, and the HUD, menu and story panels are laid over the result. The
 * managers have to come first, because the logic reads the game and survival state to choose a
 * seed and decide on recording. PlayStoryLevelWithBot drives that same recipe in a private World,
 * with a pinned seed and temporary LevelRun settings.
 */
#include "scenes/LevelScene.h"

#include <string>

#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/base/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiRect.h"
#include "persistence/ContentDatabase.h"
#include "persistence/LevelSO.h"
#include "persistence/TextLocalizationSO.h"
#include "play/ActionCostPreview.h"
#include "play/AlertEventController.h"
#include "play/AlertProximityController.h"
#include "play/DisconnectionController.h"
#include "play/GridGenerationController.h"
#include "play/LevelRun.h"
#include "play/LevelTallyWatch.h"
#include "play/NodeTemplates.h"
#include "play/RunRecorder.h"
#include "play/SpiderNodesController.h"
#include "scenes/LevelHud.h"
#include "scenes/ManagerTemplates.h"
#include "scenes/RunReplay.h"
#include "scenes/SceneCatalog.h"
#include "shell/LevelMenu.h"
#include "shell/ShellUi.h"
#include "shell/TextKeys.h"
#include "story/StoryPanels.h"
#include "survival/SurvivalGameManager.h"

namespace hb {

namespace {

// Holds only until LevelHud::Build, which sets the main camera to its own size of 9.5; a level
// built without the HUD keeps 12.
constexpr float kCameraSize = 12.0f;

// Makes a display-only bar that moves in whole steps, centred horizontally with `y` as its
// vertical offset. The caller stores its address in the controller that drives it.
Slider& AlertSlider(World& world, Object& canvas, const char* name, float y, Color color) {
    Object& o = ui::Ui(world, &canvas, name, {0.5f, 0.0f}, {0.0f, y}, {640.0f, 28.0f});
    ui::Picture(o, nullptr, color);
    auto& slider = o.AddComponent<Slider>();
    slider.interactable = false;
    slider.SetWholeNumbers(true);
    return slider;
}

/// A caption of the alert in the player's language (the interface text under `key`).
Text& AlertCaption(World& world, Object& canvas, const char* name, float y, std::string_view key) {
    return shellui::Label(ui::Ui(world, &canvas, name, {0.5f, 0.0f}, {0.0f, y}, {640.0f, 40.0f}), key, 30.0f,
                          palette::kWhite, TextAlignment::MiddleCenter, true);
}

void SetNodeTemplates(GridGenerationController& g, const ContentDatabase& content) {
    using K = NodeTemplateKind;
    // Casts each index from 0 to kNodeTemplateKindCount - 1 to a kind, so the enumerators must
    // stay contiguous from zero. TemplateFor gives the generator's own slot, which the assignment
    // fills. The connector is not one of these kinds and is set after the loop.
    for (std::size_t i = 0; i < kNodeTemplateKindCount; ++i) {
        const auto kind = static_cast<K>(i);
        // The unbeatable core is optional: without its kind in the content its template stays empty.
        if (kind == K::unbeatableCoreNodePrefab &&
            content.FindNode(NodeTemplates::ContentKindOf(kind)) == nullptr)
            continue;
        g.TemplateFor(kind) = NodeTemplates::ForTemplateKind(content, kind);
    }
    g.connectorPrefab = NodeTemplates::Connector();
}

}  // namespace

void BuildLevelScene(World& world) {
    Object& cameraObject = world.CreateObject("Main Camera");
    cameraObject.AddComponent<Camera>().orthographicSize = kCameraSize;

    const ContentDatabase* content = ContentDatabase::Get();
    if (content == nullptr) {
        Log::Error("BuildLevelScene: no content database is installed; the level stays empty");
        // Even the empty level gets its container, because RegisterLevelScene looks it up by name
        // and builds the HUD only when it is found.
        world.CreateObject(kLevelContainerName);
        return;
    }

    world.CreateObject("SpiderNodesController").AddComponent<SpiderNodesController>();

    Object& container = world.CreateObject(kLevelContainerName);
    auto& generator = container.AddComponent<GridGenerationController>();
    SetNodeTemplates(generator, *content);
    // The seed may be empty, which is why the story branch below tests it before recording.
    generator.seed = LevelRun::SeedForNextLevel();
    // Story runs are recorded when asked (docs/replays.md); a survival raid with a ticket
    // grows from the ticket's seed and is always recorded, for its report.
    const GameManager* game = GameManager::instance.Get();
    const SurvivalGameManager* survival = SurvivalGameManager::instance.Get();
    // Survival is decided first, so a raid without a ticket keeps the seed from LevelRun and gets
    // no recorder, even when Recording() is on.
    if (game != nullptr && game->IsInSurvivalMode()) {
        if (survival != nullptr && survival->raidTicket) {
            // Must precede the recorder, which is given the generator's seed: with a ticket seed
            // of 7, both the maze and the record use 7.
            generator.seed = survival->raidTicket->seed;
            world.CreateObject("RunRecorder").AddComponent<RunRecorder>(*generator.seed);
        }
    } else if (generator.seed && LevelRun::Recording() && game != nullptr) {
        world.CreateObject("RunRecorder").AddComponent<RunRecorder>(*generator.seed);
    }
    auto& proximity = container.AddComponent<AlertProximityController>();
    auto& alertEvents = container.AddComponent<AlertEventController>();
    alertEvents.securityNodePrefab = NodeTemplates::ForKind(*content, "security_l1");
    alertEvents.securityNodePrefabL2 = NodeTemplates::ForKind(*content, "security_l2");
    alertEvents.securityNodePrefabL3 = NodeTemplates::ForKind(*content, "security_l3");
    auto& disconnection = container.AddComponent<DisconnectionController>();
    container.AddComponent<ActionCostPreview>();
    container.AddComponent<LevelTallyWatch>();  // after the generator: it counts the stashes built

    Object& hud = world.CreateObject("AlertHud");
    // Order 20 puts the alert bars above the HUD at 10 and below the damage effects at 50.
    hud.AddComponent<Canvas>().sortingOrder = 20;
    ui::InstallUiRaycaster(world);
    proximity.proximityAlertSlider =
        &AlertSlider(world, hud, "ProximityAlertSlider", 44.0f, Color{1.0f, 0.75f, 0.2f, 1.0f});
    proximity.text = &AlertCaption(world, hud, "ProximityAlertText", 84.0f, texts::kLevelSuspicion);
    disconnection.disconnectionSlider =
        &AlertSlider(world, hud, "DisconnectionSlider", 44.0f, Color{1.0f, 0.2f, 0.25f, 1.0f});
    disconnection.text = &AlertCaption(world, hud, "DisconnectionText", 84.0f, texts::kLevelDisconnection);
    // Both pairs occupy the same place, bars at 44 and captions at 84, so the disconnection pair
    // starts hidden; otherwise it would cover the suspicion pair.
    disconnection.disconnectionSlider->GetObject().SetActive(false);
    disconnection.text->GetObject().SetActive(false);
}

void RegisterLevelScene(World& world, const ManagerTemplates& templates) {
    // The templates are captured by copy, since the scene can load long after the caller's
    // argument is gone. The HUD step depends on BuildLevelScene having created the container.
    world.Scenes().RegisterScene(std::string(scenes::kLevel), [templates](World& w) {
        CreateLoader(w, templates);
        BuildLevelScene(w);
        if (Object* container = w.Find(kLevelContainerName)) LevelHud::Build(w, *container);
        LevelMenu::Build(w);              // leave, restart, the first level's help panel
        StoryPanels::BuildLevelParts(w);  // dialogs, the result dialog, the level's title
        if (RunReplay::Active()) RunReplay::AddPlayer(w);
    });
}

LevelBotResult PlayStoryLevelWithBot(LevelSO& level, uint64_t seed, const ManagerTemplates& templates,
                                     const BotGameOptions& options) {
    Random::Seed(seed);
    // The level grows from the game's seed, and its run is recorded when asked.
    LevelRunSettings& run = LevelRun::Settings();
    // The settings are shared beyond this call, so a copy is put back on every way out, the early
    // return included. `restore` is declared before `world` and so destroyed after it: the world
    // is torn down while this run's settings still apply.
    const LevelRunSettings saved = run;
    run.pinnedSeed = seed;
    // Without a `recorded` callback, a sink set earlier stays in place for this game.
    if (options.recorded) run.sink = options.recorded;
    struct Restore {
        LevelRunSettings& run;
        const LevelRunSettings& saved;
        ~Restore() { run = saved; }
    } restore{run, saved};
    World world;
    SceneCatalog::RegisterAll(world, templates);
    RegisterLevelScene(world, templates);
    world.Scenes().LoadScene(scenes::kStoryModeMap);
    world.Frame(1.0f / 60.0f);
    GameManager* game = GameManager::instance.Get();
    if (game == nullptr) {
        // With no GameManager the game ends here as a stuck result with a reason, and none of the
        // option callbacks have run.
        LevelBotResult none;
        none.stuck = true;
        none.ending = "no game state";
        return none;
    }
    // A game in easy mode stays there; any other mode becomes Story. This comes before `prepare`,
    // so the callback can still change the mode.
    if (!game->IsInEasyMode()) game->SetGameModeForRun(GameMode::Story);
    if (options.prepare) options.prepare(*game);
    game->setCurrentLevel(&level);
    // Comes after `prepare`, so that upgrades granted there count in the virus's values, and
    // before the level scene loads and uses them.
    game->RecomputeVirusParams();
    world.Scenes().LoadScene(scenes::kLevel);
    world.Frame(1.0f / 60.0f);  // the generator builds the level, the nodes start
    world.Frame(1.0f / 60.0f);  // the nodes created during the first frame start
    if (options.beforePlay) options.beforePlay(world);
    LevelBot bot(world);
    if (options.trace) bot.SetTrace(options.trace);
    bot.SetUseAbilities(options.useAbilities);
    LevelBotResult result = bot.Play(options.maxTurns);
    // The result is already stored, so what this callback does to the world does not alter the
    // outcome returned.
    if (options.afterPlay) options.afterPlay(world);
    return result;
}

}  // namespace hb
