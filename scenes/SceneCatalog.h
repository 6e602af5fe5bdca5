#pragma once
// SceneCatalog: every scene of the game, registered by name with a world's scene
// manager. Each scene's builder creates its Loader first (so the managers exist
// before anything else of the scene), then the scene's own objects.

#include <functional>
#include <string_view>

#include "scenes/ManagerTemplates.h"

namespace hb {

class World;

class SceneCatalog {
public:
    /// Registers "MainMenu", "Settings", "StoryModeMap", "SurvivalMap", "Level",
    /// "Upgrades" and "SurvivalUpgrades" with `world`, each Loader carrying `templates`.
    static void RegisterAll(World& world, const ManagerTemplates& templates = ManagerTemplates::Game());
};

}  // namespace hb
