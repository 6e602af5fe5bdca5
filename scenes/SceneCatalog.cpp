#include "scenes/SceneCatalog.h"

#include <string>

#include "core/SceneNames.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "scenes/DailyScene.h"
#include "scenes/LevelScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/PromoScene.h"
#include "scenes/SettingsScene.h"
#include "scenes/StoryModeMapScene.h"
#include "scenes/SurvivalMapScene.h"
#include "scenes/SurvivalUpgradesScene.h"
#include "scenes/UpgradesScene.h"

namespace hb {

void SceneCatalog::RegisterAll(World& world, const ManagerTemplates& templates) {
    // Each builder keeps its own copy of the templates: a scene may be loaded long after
    // the caller's templates are gone. A scene without a builder of its own yet opens
    // with its Loader only; the scenes with builders register theirs after.
    for (std::string_view name : scenes::kAllScenes) {
        world.Scenes().RegisterScene(std::string(name),
                                     [templates](World& w) { CreateLoader(w, templates); });
    }
    RegisterLevelScene(world, templates);
    RegisterStoryModeMapScene(world, templates);
    RegisterMainMenuScene(world, templates);
    RegisterSettingsScene(world, templates);
    RegisterPromoScene(world, templates);
    RegisterUpgradesScene(world, templates);
    RegisterSurvivalMapScene(world, templates);
    RegisterSurvivalUpgradesScene(world, templates);
    RegisterDailyScene(world, templates);
}

}  // namespace hb
