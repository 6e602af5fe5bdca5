/*
 * Describes how each manager object is built and hands those descriptions to a scene's Loader.
 * ManagerTemplates::Game assembles the set: some managers are a bare component, while the sound,
 * game and survival game managers also get clips or content records. Nothing is instantiated at
 * that point; the functions inside the templates run when an object is built from them.
 * CreateLoader builds the Loader object itself, and ApplyTo fills its fields during that build. A
 * new manager needs a field in the struct, a line in Game and a line in ApplyTo.
 */
#include "scenes/ManagerTemplates.h"

#include <string>
#include <utility>
#include <vector>

#include "abilities/UpgradesManager.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "persistence/ContentDatabase.h"
#include "scenes/Loader.h"
#include "shell/AnalyticsManager.h"
#include "shell/SoundClipCatalog.h"
#include "shell/SoundManager.h"
#include "survival/SurvivalGameManager.h"
#include "survival/SurvivalHideoutManager.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {

namespace {

// For managers that need no wiring. The manager type appears in no parameter, so it has to be
// named at the call, as in PlainManager<EventManager>("EventManager").
template <class Manager>
Template PlainManager(const char* name) {
    return Template{name, [](Object& o) { o.AddComponent<Manager>(); }};
}

// Three effect sources: a hack step that pays and hurts sounds its damage, its reward
// and a security chirp together; a fourth effect in the same moment is dropped.
constexpr int kEffectPoolSize = 3;

// The sound manager and its sources, each source a child object carrying an AudioSource.
// The music loops; the clips are named after the sound recipes.
Template SoundManagerTemplate() {
    // The catalog is loaded when the template is made, not when the object is built, and travels
    // inside the function. Objects built from this template or its copies take their clips from
    // what was loaded then.
    return Template{
        "SoundManager", [catalog = SoundClipCatalog::Load()](Object& o) {
            SoundManager& sm = o.AddComponent<SoundManager>();
            // Creates the source as a child of the manager's object and returns a Ref to it.
            // Without a third argument the source starts with an empty clip, as the effect pool
            // and the music source do.
            auto source = [&o](const std::string& name, AudioGroup group, AudioClip clip = {}) {
                AudioSource& s = o.GetWorld().CreateObject(name, &o).AddComponent<AudioSource>();
                s.outputGroup = group;
                s.clip = std::move(clip);
                return Ref<AudioSource>(&s);
            };
            sm.clickSound = catalog.Clip("click");
            sm.winSound = catalog.Clip("win");
            sm.mistakeSound = catalog.Clip("mistake");
            sm.securityNodeAppearSound = catalog.Clip("security_node_appear");
            sm.securityNodeHackedSound = catalog.Clip("security_node_hacked");
            sm.securityAlarmSound = catalog.Clip("security_alarm");
            sm.receiveMoneySound = catalog.Clip("receive_money");
            sm.receiveVirusHPSound = catalog.Clip("receive_virus_hp");
            sm.receiveVirusDamageSound = catalog.Clip("receive_virus_damage");
            sm.nullifierUseSound = catalog.Clip("nullifier_use");
            sm.nodeOpeningSound = catalog.Clip("node_opening");
            sm.mainOst = catalog.Clip("main_ost");
            sm.mainOstSecond = catalog.Clip("main_ost_second");
            sm.menuBackground = catalog.Clip("menu_background");

            // The names count from one: EfxSource1, EfxSource2, EfxSource3.
            for (int i = 1; i <= kEffectPoolSize; ++i)
                sm.efxSources.push_back(source("EfxSource" + std::to_string(i), AudioGroup::Sound));
            // These three sources are each bound to one clip, so the clip fields must be filled
            // before this point. The clip is passed by value and the manager's own field keeps its
            // copy.
            sm.clickSource = source("ClickSource", AudioGroup::Sound, sm.clickSound);
            sm.winSource = source("WinSource", AudioGroup::Sound, sm.winSound);
            sm.mistakeSource = source("MistakeSource", AudioGroup::Sound, sm.mistakeSound);
            sm.musicSource = source("MusicSource", AudioGroup::Music);
            sm.musicSource->loop = true;
        }};
}

}  // namespace

ManagerTemplates ManagerTemplates::Game() {
    ManagerTemplates t;
    // The component is added before the database is looked up, so the manager exists even when
    // there is no content to give it.
    t.gameManager = Template{"GameManager", [](Object& o) {
                                 GameManager& gm = o.AddComponent<GameManager>();
                                 ContentDatabase* db = ContentDatabase::Get();
                                 if (!db) return;
                                 VirusTuning tuning;
                                 tuning.shieldCharges = db->Roles().circumspectionShieldValue;
                                 gm.SetTuning(tuning);
                                 // Levels, dialogs and abilities are passed as addresses inside
                                 // the database, not as copies, so the database has to outlive the
                                 // manager's use of them.
                                 gm.SetContent({.levels = &db->Levels(),
                                                .dialogs = &db->Dialogs(),
                                                .abilities = &db->Abilities(),
                                                .defaultCurrentLevel = db->Roles().defaultCurrentLevel,
                                                .ids = db->Roles().storyIds});
                             }};
    t.eventManager = PlainManager<EventManager>("EventManager");
    t.upgradesManager = PlainManager<UpgradesManager>("UpgradesManager");
    t.soundManager = SoundManagerTemplate();
    t.analyticsManager = PlainManager<AnalyticsManager>("AnalyticsManager");
    t.survivalGameManager = Template{"SurvivalGameManager", [](Object& o) {
                                         SurvivalGameManager& sgm = o.AddComponent<SurvivalGameManager>();
                                         ContentDatabase* db = ContentDatabase::Get();
                                         if (!db) return;
                                         sgm.allAbilitiesSO = &db->SurvivalAbilities();
                                         sgm.hideoutLevelSO = db->FindHideoutLevel();
                                         const std::vector<SurvivalLevelSO*> corporate =
                                             db->CorporateLevels();
                                         // Only the first corporate level is used. With an empty
                                         // list the field keeps its initial value, and front() is
                                         // not called, which would be undefined on an empty
                                         // vector.
                                         if (!corporate.empty()) sgm.corporateLevelSO = corporate.front();
                                     }};
    t.survivalVirusManager = PlainManager<SurvivalVirusManager>("SurvivalVirusManager");
    t.survivalHideoutManager = PlainManager<SurvivalHideoutManager>("SurvivalHideoutManager");
    return t;
}

// A field left out here would stay at the Loader's own default without any error, even if Game had
// filled it.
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

// The templates are captured by reference here, unlike in the scene registrations. That holds
// because the build function runs inside Instantiate, while the caller's object is still alive.
Object& CreateLoader(World& world, const ManagerTemplates& templates) {
    // The fields are set while the template is built, so the Loader's Awake (which runs
    // once the build is done) already sees them.
    return world.Instantiate(
        Template{"Loader", [&templates](Object& o) { templates.ApplyTo(o.AddComponent<Loader>()); }});
}

}  // namespace hb
