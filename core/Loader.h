#pragma once
// Loader: the first component of every scene that uses the managers. Its creation
// step brings in whichever managers do not exist yet, always in the same order:
//   GameManager, EventManager, UpgradesManager, SoundManager, AnalyticsManager,
//   SurvivalGameManager, SurvivalVirusManager, SurvivalHideoutManager.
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
    Template survivalGameManager;  ///< also carries the server client
    Template survivalVirusManager;
    Template survivalHideoutManager;
    Template soundManager;
    Template analyticsManager;

    /// Creates the missing managers, in the order above; each applies its singleton rule.
    void Awake() override;
};

}  // namespace hb
