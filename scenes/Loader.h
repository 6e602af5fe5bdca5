#pragma once
// Loader: the first component of every scene that uses the managers. Its creation
// step brings in whichever managers do not exist yet, always in this order:
//   GameManager, EventManager, UpgradesManager, SoundManager, AnalyticsManager,
//   SurvivalGameManager, SurvivalVirusManager, SurvivalHideoutManager.
// It lives with the scene catalogue because it is the one component that names every
// manager of every folder.
// GameManager reads the save files and needs nobody; the bus exists before any scene
// component registers; the survival virus is computed from the abilities that
// SurvivalGameManager holds. Every manager but UpgradesManager survives scene loads,
// so a later scene's Loader normally creates only a fresh UpgradesManager.

#include "engine/Component.h"
#include "engine/Template.h"

namespace hb {

class Loader : public Component {
public:
    // Templates, each building an object that carries one manager. An empty template
    // (no build function) means this scene does not need that manager.
    Template gameManager;
    Template eventManager;
    Template upgradesManager;
    Template survivalGameManager;
    Template survivalVirusManager;
    Template survivalHideoutManager;
    Template soundManager;
    Template analyticsManager;

    /// Creates the missing managers in the order of the comment at the top of this file;
    /// each applies its singleton rule.
    void Awake() override;
};

}  // namespace hb
