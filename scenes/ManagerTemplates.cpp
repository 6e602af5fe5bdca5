#include "scenes/ManagerTemplates.h"

#include <vector>

#include "abilities/UpgradesManager.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Loader.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "persistence/ContentDatabase.h"
#include "shell/AnalyticsManager.h"
#include "shell/SoundManager.h"
#include "survival/SurvivalGameManager.h"
#include "survival/SurvivalHideoutManager.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {

namespace {

template <class Manager>
Template PlainManager(const char* name) {
    return Template{name, [](Object& o) { o.AddComponent<Manager>(); }};
}

}  // namespace

ManagerTemplates ManagerTemplates::Game() {
    ManagerTemplates t;
    t.gameManager = Template{"GameManager", [](Object& o) {
                                 GameManager& gm = o.AddComponent<GameManager>();
                                 ContentDatabase* db = ContentDatabase::Get();
                                 if (!db) return;
                                 gm.circumspectionShieldValue = db->Roles().circumspectionShieldValue;
                                 gm.allGameLevelsSO = &db->Levels();
                                 gm.allDialogsSO = &db->Dialogs();
                                 gm.allAbilitiesSO = &db->Abilities();
                                 gm.defaultCurrentLevel = db->Roles().defaultCurrentLevel;
                             }};
    t.eventManager = PlainManager<EventManager>("EventManager");
    t.upgradesManager = PlainManager<UpgradesManager>("UpgradesManager");
    t.soundManager = PlainManager<SoundManager>("SoundManager");
    t.analyticsManager = PlainManager<AnalyticsManager>("AnalyticsManager");
    t.survivalGameManager = Template{"SurvivalGameManager", [](Object& o) {
                                         SurvivalGameManager& sgm = o.AddComponent<SurvivalGameManager>();
                                         ContentDatabase* db = ContentDatabase::Get();
                                         if (!db) return;
                                         sgm.allAbilitiesSO = &db->SurvivalAbilities();
                                         sgm.hideoutLevelSO = db->FindHideoutLevel();
                                         const std::vector<SurvivalLevelSO*> corporate = db->CorporateLevels();
                                         if (!corporate.empty()) sgm.corporateLevelSO = corporate.front();
                                     }};
    t.survivalVirusManager = PlainManager<SurvivalVirusManager>("SurvivalVirusManager");
    t.survivalHideoutManager = PlainManager<SurvivalHideoutManager>("SurvivalHideoutManager");
    return t;
}

void ManagerTemplates::ApplyTo(Loader& loader) const {
    loader.gameManager = gameManager;
    loader.eventManager = eventManager;
    loader.upgradesManager = upgradesManager;
    loader.soundManager = soundManager;
    loader.analyticsManager = analyticsManager;
    loader.survivalGameManager = survivalGameManager;
    loader.survivalVirusManager = survivalVirusManager;
    loader.survivalHideoutManager = survivalHideoutManager;
}

Object& CreateLoader(World& world, const ManagerTemplates& templates) {
    // The fields are set while the template is built, so the Loader's Awake (which runs
    // once the build is done) already sees them.
    return world.Instantiate(Template{"Loader", [&templates](Object& o) {
                                          templates.ApplyTo(o.AddComponent<Loader>());
                                      }});
}

}  // namespace hb
