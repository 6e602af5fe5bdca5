/*
 * Plays a survival run by stepping a private world frame by frame and pressing the same buttons a
 * player would. The run registers if needed, buys abilities once, then loops over raids: open the
 * map, start a raid, detour for evidence, let LevelBot finish, and record the counters. The steps
 * share no state of their own; they meet in the world and in the manager singletons, which must
 * exist before a step uses them. Server answers arrive while frames run, so a step that sends a
 * request is followed by a wait on Settled before its result is read.
 */
#include "scenes/SurvivalBot.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <utility>

#include "abilities/SurvivalUpgradeComponents.h"
#include "abilities/UpgradesManager.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/base/Files.h"
#include "engine/base/Preferences.h"
#include "engine/ui/Button.h"
#include "persistence/SurvivalAbilitySO.h"
#include "persistence/SurvivalLevelSO.h"
#include "play/ConnectionController.h"
#include "play/LevelBot.h"
#include "replay/State.h"
#include "scenes/ManagerTemplates.h"
#include "scenes/SceneCatalog.h"
#include "survival/FindHackerController.h"
#include "survival/GameServerSettings.h"
#include "survival/NicknamePanel.h"
#include "survival/RequestsController.h"
#include "survival/SurvivalGameManager.h"
#include "survival/SurvivalHideoutManager.h"
#include "survival/SurvivalMapEntries.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {

namespace {

// Simulated time per frame. It is separate from the wall-clock limits in FramesUntil, so the game
// may run faster or slower than real time.
constexpr float kFrame = 1.0f / 60.0f;

/// Frames until `done` holds, at most `seconds` of wall time (server answers take real time).
bool FramesUntil(World& world, const std::function<bool()>& done, double seconds = 15.0) {
    // The limit is wall time on a steady clock, so a change of the system time cannot shorten or
    // stretch it. The condition is tested before the deadline: one that already holds returns true
    // without running a frame.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        world.Frame(kFrame);
        // Gives real time a chance to pass between frames; without it the loop would spin through
        // simulated frames while an answer is still on its way.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// Every server client of the world has its answers.
bool Settled(World& world) {
    // True as well when no client exists or nothing has been sent yet, so callers first run the
    // frame or click that issues the request.
    for (Object* o : world.AllObjects())
        for (RequestsController* r : o->GetComponents<RequestsController>())
            if (r->PendingRequests() > 0) return false;
    return true;
}

// False covers a missing object, an object without a Button, and a button whose own Click reports
// false; callers treat the three alike.
bool Click(World& world, const char* name) {
    Object* o = world.Find(name);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    return b && b->Click();
}

// Fields whose manager is absent keep their earlier values, so a later call can refresh part of
// the report without wiping the rest.
void ReadCounters(SurvivalBotReport& report) {
    if (SurvivalHideoutManager* h = SurvivalHideoutManager::instance.Get()) {
        report.vault = h->GetCurrencyInVaultValue();
        report.fame = h->GetFameCount();
        report.evidence = h->GetEvidenceCount();
    }
    if (SurvivalGameManager* g = SurvivalGameManager::instance.Get()) {
        report.playerId = g->GetPlayerInfoId();
        if (g->GetPlayerInfo()) report.nickname = g->GetPlayerInfo()->nickname;
        report.topTen = g->GetTop10Players();
    }
}

void OpenMap(World& world) {
    world.Scenes().LoadScene(scenes::kSurvivalMap);
    // Frames run before the wait because Settled would already be true with no request pending.
    // The wait's result is dropped: after a timeout the run goes on with what has arrived.
    world.Frame(kFrame);
    world.Frame(kFrame);
    FramesUntil(world, [&] { return Settled(world); });
}

bool Register(World& world, const std::string& nickname) {
    Object* panel = world.Find("NicknamePanelShade");
    // Without the panel there is nothing to fill in, so success then depends on the player already
    // having a positive id.
    if (panel == nullptr) return SurvivalGameManager::instance->GetPlayerInfoId() > 0;
    auto* field = panel->GetComponentInChildren<NicknameField>();
    if (field) field->value = nickname;
    if (!Click(world, "RegisterButton")) return false;
    // Two waits in order: first for the id that proves the registration, then for the other
    // requests still open. Either timing out makes the registration fail.
    return FramesUntil(world, [] { return SurvivalGameManager::instance->GetPlayerInfoId() > 0; }) &&
           FramesUntil(world, [&] { return Settled(world); });
}

int BuyAbilities(World& world, int maxPurchases) {
    world.Scenes().LoadScene(scenes::kSurvivalUpgrades);
    world.Frame(kFrame);
    world.Frame(kFrame);
    int bought = 0;
    // The vault and prices are read anew in each round, since a purchase changes both. With 500 in
    // the vault and next levels at 300, 200 and 600, the 200 one is picked; on equal prices the
    // first card found stays.
    for (int i = 0; i < maxPurchases; ++i) {
        // The cheapest next level the vault covers, as the cards show it.
        UpgradeSurvivalAbilityController* best = nullptr;
        const int vault = SurvivalHideoutManager::instance->GetCurrencyInVaultValue();
        for (Object* o : world.AllObjects())
            if (auto* card = o->GetComponent<UpgradeSurvivalAbilityController>())
                if (card->abilityData && card->abilityData->isAvailableForPurchase &&
                    UpgradeSurvivalAbilityController::NextLevelPrice(*card->abilityData) <= vault &&
                    (!best || UpgradeSurvivalAbilityController::NextLevelPrice(*card->abilityData) <
                                  UpgradeSurvivalAbilityController::NextLevelPrice(*best->abilityData)))
                    best = card;
        if (!best) break;
        // The purchase counts only if the level rises by exactly one. A refusal or a timeout
        // leaves it unchanged and ends the shopping, which avoids retrying the same card.
        const int levelBefore = best->abilityData->level;
        best->OnCardTapped();
        world.Frame(kFrame);
        if (!Click(world, "SurvivalPurchaseButton")) break;
        FramesUntil(world, [&] { return Settled(world); });
        if (best->abilityData->level == levelBefore + 1)
            ++bought;
        else
            break;
    }
    return bought;
}

/// Picks the raid on the map and presses connect (or the hacker panel's raid button).
/// Returns false when nothing could be started.
bool StartRaid(World& world, bool hideout, int game) {
    auto* generator = world.FindObjectOfType<SurvivalMapGeneratorController>();
    if (!generator || generator->created.size() < 7) return false;
    if (hideout) {
        // Every created entry must carry a SurvivalLevelAccessController, as its kind is read
        // without a check. The first hideout entry is enough to open the search.
        for (Object* e : generator->created)
            if (e->GetComponent<SurvivalLevelAccessController>()->kind == SurvivalEntryKind::EnemyHideout) {
                e->GetComponent<SurvivalLevelInformationController>()->OnPointerClick({});
                break;
            }
        if (!Click(world, "FindHackerButton")) return false;
        // Both conditions are needed: the answers must be in and the hacker panel must be up
        // before the enemy is read and its raid button pressed.
        if (!FramesUntil(world, [&] { return Settled(world) && world.Find("HackerPanelShade"); }))
            return false;
        const auto& enemy = SurvivalGameManager::instance->GetLastEnemyPlayerInfo();
        if (!enemy || enemy->id <= 0) return false;
        return Click(world, "AttackHackerButton");
    }
    std::vector<Object*> corporate;
    for (Object* e : generator->created)
        if (e->GetComponent<SurvivalLevelAccessController>()->kind == SurvivalEntryKind::Corporate)
            corporate.push_back(e);
    // An empty list has to leave here, because the index below is a remainder by the list's size.
    // With two or more networks, games 0, 1, 2, 3 take entries 0, 1, 0, 1; with a single one it is
    // entry 0 each time.
    if (corporate.empty()) return false;
    // The easiest network first; the next ones as the virus grows.
    Object* entry = corporate[static_cast<size_t>(game) % std::min<size_t>(corporate.size(), 2)];
    entry->GetComponent<SurvivalLevelInformationController>()->OnPointerClick({});
    world.Frame(kFrame);
    return Click(world, "ConnectButton");
}

/// A tap on a node as a player makes it: the node under the thumb (the view centred on it),
/// pressed and released there; then frames until the virus is free again.
void TapNode(World& world, ConnectionController& node) {
    Camera* camera = Camera::Main(world);
    if (camera == nullptr) return;
    const Vec3 at = node.GetObject().GetWorldPosition();
    Object& eye = camera->GetObject();
    // The camera is shifted by the world offset to the node, keeping its depth: an eye at x 2 and
    // a node at x 5 add 3 to the local x.
    const Vec3 old = eye.GetWorldPosition();
    eye.SetLocalPosition(std::as_const(eye).GetTransform().localPosition +
                         Vec3{at.x - old.x, at.y - old.y, 0.0f});
    // Must follow the camera move, since the screen point depends on the view. Press and release
    // share this point and the same frame, so the pointer does not travel between them.
    const Vec2 centre = camera->WorldToScreen(at);
    world.GetInput().PushPointerDown(0, centre);
    world.GetInput().PushPointerUp(0, centre);
    world.Frame(kFrame);
    // Bounded at 600 frames, ten simulated seconds, so a virus that stays busy cannot hang the
    // run. It also ends if the virus manager disappears.
    for (int i = 0;
         i < 600 && SurvivalVirusManager::instance && SurvivalVirusManager::instance->GetPlayerVirusStatus();
         ++i)
        world.Frame(kFrame);
}

// Measured in the plane, ignoring depth.
float Distance(const ConnectionController& a, const ConnectionController& b) {
    const Vec3 p = a.GetObject().GetWorldPosition(), q = b.GetObject().GetWorldPosition();
    return std::hypot(p.x - q.x, p.y - q.y);
}

/// Before the level bot plays to the core: a detour to the evidence nodes (the level bot
/// leaves nodes that only pay alone), through plain nodes, while the virus can afford it.
void CollectEvidence(World& world, int maxTaps) {
    for (int taps = 0; taps < maxTaps; ++taps) {
        // Managers and nodes are looked up again in every round, because the previous tap may have
        // ended the level or changed node states.
        SurvivalVirusManager* virus = SurvivalVirusManager::instance.Get();
        SurvivalGameManager* game = SurvivalGameManager::instance.Get();
        if (!virus || !game || game->HasLevelEnded()) return;
        std::vector<ConnectionController*> nodes;
        for (Object* o : world.AllObjects())
            if (auto* n = o->GetComponent<ConnectionController>()) nodes.push_back(n);
        std::vector<ConnectionController*> targets;
        for (ConnectionController* n : nodes)
            if (n->EvidenceValue() > 0 && !n->isHacked() && !n->isUnavailable()) targets.push_back(n);
        if (targets.empty()) return;
        ConnectionController* next = nullptr;
        // A target already within reach is tapped directly; if several are, the last one found
        // wins.
        for (ConnectionController* t : targets)
            if (t->getState() == State::connected || t->getState() == State::available) next = t;
        // With a step damage of 4, health 5 stops the detour and health 6 continues, leaving 2. A
        // target that is merely available skips this test.
        if (next && next->isConnected() && virus->GetCurrentVirusHealth() <= next->DamageOnHackStep() + 1)
            return;  // too dear: the core comes first
        // No target is in reach, so the way is opened through the available plain node nearest to
        // any target. Nearness is straight-line distance, not the route along connections.
        if (!next) {
            float best = 1e9f;
            for (ConnectionController* n : nodes) {
                if (n->getState() != State::available || n->IsSecurityNode() || n->IsCoreNode()) continue;
                for (ConnectionController* t : targets)
                    if (const float d = Distance(*n, *t); d < best) {
                        best = d;
                        next = n;
                    }
            }
        }
        if (!next) return;
        TapNode(world, *next);
    }
}

}  // namespace

SurvivalBotReport PlaySurvivalWithBot(const std::filesystem::path& dataFolder,
                                      const ManagerTemplates& templates, const SurvivalBotOptions& options) {
    SurvivalBotReport report;
    // The folder is set before the preferences are reloaded and the world is built, so both start
    // from this player's data.
    Files::SetPersistentDataPath(dataFolder);
    Preferences::Reload();
    Random::Seed(options.seed);
    World world;
    SceneCatalog::RegisterAll(world, templates);
    OpenMap(world);
    SurvivalGameManager* game = SurvivalGameManager::instance.Get();
    if (game == nullptr) {
        report.error = "no survival state";
        return report;
    }
    if (game->GetPlayerInfoId() <= 0 && !Register(world, options.nickname)) {
        report.error = "registration failed (" + GameServerSettings::LastFailure().statusWord + ")";
        ReadCounters(report);
        return report;
    }
    report.purchases = BuyAbilities(world, options.maxPurchases);
    ReadCounters(report);
    // Taken after the shopping, so the start values already reflect the abilities bought.
    report.startVault = report.vault;
    report.startFame = report.fame;
    report.startEvidence = report.evidence;

    for (int g = 0; g < options.games; ++g) {
        OpenMap(world);
        // Hideouts fall on odd games once evidence reaches 3: games 1 and 3 may be hideouts, 0 and
        // 2 are corporate. If the hideout cannot be started, the same game falls back to a
        // corporate network.
        const bool hideout =
            options.raidHideouts && SurvivalHideoutManager::instance->GetEvidenceCount() >= 3 && g % 2 == 1;
        bool started = StartRaid(world, hideout, g);
        if (!started && hideout) started = StartRaid(world, false, g);
        if (!started) {
            report.error = "no raid could be started";
            break;
        }
        // The kind of raid is read from the level actually chosen, as the fallback may have
        // replaced the planned hideout.
        const SurvivalLevelSO* raided = SurvivalGameManager::instance->GetCurrentLevel();
        const bool onHideout = raided && raided->isHideoutLevel;
        if (!FramesUntil(
                world, [&] { return world.Scenes().ActiveSceneName() == scenes::kLevel; }, 5.0)) {
            report.error = "the level did not load";
            break;
        }
        world.Frame(kFrame);
        world.Frame(kFrame);
        if (!onHideout) CollectEvidence(world, 30);
        LevelBot bot(world);
        const LevelBotResult result = bot.Play(5000);
        // A level left undecided after LevelBot's turn limit is closed as a defeat and counted
        // under raidsLost below.
        if (!result.won && !result.lost)
            SurvivalGameManager::instance->CompleteLevel(false);  // stuck: disconnect
        if (result.won)
            ++report.raidsWon;
        else
            ++report.raidsLost;
        // Hideout raids are also included in raidsWon or raidsLost, so these counters are a subset
        // and must not be added to them.
        if (onHideout) ++report.hideoutRaids;
        if (onHideout && result.won) ++report.hideoutRaidsWon;
        // The report to the server and its answer.
        FramesUntil(world, [&] { return Settled(world); });
        SurvivalRaidLine line;
        line.hideout = onHideout;
        line.difficulty = onHideout ? 0 : SurvivalGameManager::instance->CalculateLevelDifficulty();
        line.won = result.won;
        line.taps = result.turns + result.abilityTaps;
        line.purchasesBefore = report.purchases;
        // Read after the wait above, so the line holds the counters as they stand once this raid's
        // report has been answered.
        ReadCounters(report);
        line.vault = report.vault;
        line.fame = report.fame;
        line.evidence = report.evidence;
        report.raids.push_back(line);
    }
    // A raid loop that broke off also arrives here with its error set, so the counters are
    // refreshed and the callback still runs. The two early returns above skip both the reopening
    // and the callback.
    OpenMap(world);
    ReadCounters(report);
    if (options.beforeQuitting) options.beforeQuitting(report);
    return report;
}

}  // namespace hb
