#include "play/LevelBot.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <queue>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/DialogPresenter.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "grid/Hex.h"
#include "grid/RoundHalfToEven.h"
#include "play/AlertEventController.h"
#include "play/AlertProximityController.h"
#include "play/ConnectionController.h"
#include "play/DisconnectionController.h"
#include "play/NodeTemplates.h"
#include "play/PlayerVirus.h"

namespace hb {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kTapsWithoutChangeBeforeStuck = 3;
constexpr int kMostTapsOnADialog = 60;
// The shell's help panel of the first level and its close button.
constexpr const char* kHelpPanelName = "LevelHelpPanel";
constexpr const char* kHelpCloseButtonName = "CloseHelpButton";
// Suspicion share past which the bot raises the shield before anything else.
constexpr float kShieldAtSuspicionShare = 0.7f;
// The nullifier's rise of the suspicion (the alert's rules).
constexpr int kNullifierRise = 6;
// Strikes the nullifier must spare to be worth using.
constexpr int kNullifierWorth = 3;
// Share of the suspicion budget a player lets side work (stashes, heals) fill.
constexpr float kSideWorkSuspicionShare = 0.5f;

/// Hears the level end, as the result screen does.
class LevelEndWatcher : public Component {
public:
    bool ended = false;
    void Awake() override {
        for (std::string_view e :
             {events::kLevelCompleteWithWin, events::kLevelCompleteWithLose,
              events::kSurvivalLevelCompleteWithWin, events::kSurvivalLevelCompleteWithLose})
            EventManager::StartListening(e, this, &LevelEndWatcher::OnEnd);
    }
    void OnEnd() { ended = true; }
};

/// Whether the screen shows the node's kind now: its picture is drawn (reachable, connected,
/// hacked, or shut after it was once seen). A node out of reach is a hatched cell.
bool PictureShown(const ConnectionController& n) {
    const Object* main = n.GetObject().FindChild(NodeTemplates::kMainImage);
    return main != nullptr && main->IsActiveSelf();
}

/// What a player sees of the level: where every node stands (the hatched cells and their
/// links are drawn from the start), the kind of those whose picture has been on screen
/// (remembered, as a player remembers them), and the figures of the connected ones.
struct Board {
    std::vector<ConnectionController*> nodes;
    std::vector<bool> known;  ///< the node's kind has been on screen
    std::vector<int> depth;   ///< links from the start along the drawn network, -1 unreached
    std::unordered_map<Hex, size_t> byCell;
    ConnectionController* core = nullptr;  ///< the core, once its picture has been seen
    int deepest = 0;
    double unknownCost = 0;  ///< what a player expects an unseen node to cost

    Board(const Object& container, std::unordered_set<std::string>& seen) {
        size_t start = SIZE_MAX;
        for (Object* child : container.GetChildren()) {
            if (child->IsDestroyRequested()) continue;
            auto* node = child->GetComponent<ConnectionController>();
            if (node == nullptr) continue;
            const std::string id = node->GetNodeUniqId().ToString();
            if (PictureShown(*node)) seen.insert(id);
            byCell[Hex::FromWorld(std::as_const(*child).GetTransform().localPosition)] = nodes.size();
            if (node->IsStartNode()) start = nodes.size();
            known.push_back(seen.count(id) > 0);
            nodes.push_back(node);
            if (known.back() && node->IsCoreNode()) core = node;
        }
        MeasureDepths(start);
        EstimateUnknownCost();
    }
    bool Sees(size_t i) const { return known[i]; }
    Hex CellOf(const ConnectionController& n) const {
        return Hex::FromWorld(std::as_const(n.GetObject()).GetTransform().localPosition);
    }
    template <class Visit>
    void ForNeighbours(const ConnectionController& n, Visit visit) const {
        for (Hex h : CellOf(n).Neighbours())
            if (auto it = byCell.find(h); it != byCell.end()) visit(it->second);
    }
    /// Whether an unseen node lies where a player learns the core hides: in the last few
    /// layers of the network, seen from the start.
    bool MayHoldTheCore(size_t i) const { return !known[i] && depth[i] >= std::max(1, deepest - 3); }

private:
    /// Layers of neighbouring nodes from the start, the way the network spreads on screen.
    void MeasureDepths(size_t start) {
        depth.assign(nodes.size(), -1);
        if (start == SIZE_MAX) return;
        std::vector<size_t> todo{start};
        depth[start] = 0;
        for (size_t k = 0; k < todo.size(); ++k)
            ForNeighbours(*nodes[todo[k]], [&](size_t v) {
                if (depth[v] >= 0) return;
                depth[v] = depth[todo[k]] + 1;
                deepest = std::max(deepest, depth[v]);
                todo.push_back(v);
            });
    }
    /// A player's guess at an unseen node: a plain connection, or a guard as often as the
    /// seen part of the network has them, costing what the seen guards cost.
    void EstimateUnknownCost();
};

int StepsToHack(const ConnectionController& n) {
    const int power = std::max(1, PlayerVirus::Power());
    return n.NodeHealth() <= 0 ? 0 : (n.NodeHealth() + power - 1) / power;
}

bool IsOpen(const ConnectionController& n) {
    return n.isConnected() || n.isHacked();
}

/// Suspicion points (and weighted health) of making a seen node part of the way. The
/// figures are those its kind shows once connected, which a player knows from the first
/// ones met.
double KnownEntryCost(const ConnectionController& n) {
    if (!n.IsSecurityNode()) return 1.0;
    const int steps = StepsToHack(n);
    double cost = 1.0 + 2.0 * steps + 1.5 * n.DamageOnHackStep() * steps;
    // A spider hardens every node while it stands, a vampire weakens the virus.
    if (n.IsSpider() || n.IsVampire()) cost += 3.0;
    return cost;
}

void Board::EstimateUnknownCost() {
    int seenNodes = 0, guards = 0;
    double guardCost = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!known[i] || nodes[i]->IsStartNode()) continue;
        ++seenNodes;
        if (nodes[i]->IsSecurityNode()) {
            ++guards;
            guardCost += KnownEntryCost(*nodes[i]);
        }
    }
    const double share = (guards + 1.0) / (seenNodes + 4.0);
    const double perGuard = guards > 0 ? guardCost / guards : 7.0;
    unknownCost = 1.0 + share * (perGuard - 1.0);
}

double EntryCost(const Board& board, size_t i) {
    return board.Sees(i) ? KnownEntryCost(*board.nodes[i]) : board.unknownCost;
}

/// The first tap of the cheapest way from the open part of the network to a node that
/// `isGoal(index)` accepts, or nullptr when none is reachable. Unseen nodes on the way cost
/// what a player expects of them.
template <class Goal>
ConnectionController* FirstStepTowards(const Board& board, Goal isGoal) {
    const size_t n = board.nodes.size();
    std::vector<double> dist(n, std::numeric_limits<double>::infinity());
    std::vector<size_t> from(n, SIZE_MAX);
    using Item = std::pair<double, size_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    for (size_t i = 0; i < n; ++i) {
        if (!board.nodes[i]->isAvailable()) continue;
        dist[i] = EntryCost(board, i);
        queue.push({dist[i], i});
    }
    while (!queue.empty()) {
        // Plain locals rather than a structured binding: the neighbour lambda below captures both.
        const double d = queue.top().first;
        const size_t u = queue.top().second;
        queue.pop();
        if (d > dist[u]) continue;
        if (isGoal(u)) {
            size_t step = u;
            while (from[step] != SIZE_MAX) step = from[step];
            return board.nodes[step];
        }
        board.ForNeighbours(*board.nodes[u], [&](size_t v) {
            const ConnectionController& next = *board.nodes[v];
            if (IsOpen(next) || next.isAvailable()) return;
            // A seen node that is hacked, or shut for good, is no way on.
            const double nd = d + EntryCost(board, v);
            if (nd < dist[v]) {
                dist[v] = nd;
                from[v] = u;
                queue.push({nd, v});
            }
        });
    }
    return nullptr;
}

/// The next tap towards the core: straight at it once it has been seen, else into the far
/// reaches of the network where it hides.
ConnectionController* StepTowardsTheCore(const Board& board) {
    if (board.core != nullptr)
        return FirstStepTowards(board, [&](size_t i) { return board.nodes[i] == board.core; });
    if (ConnectionController* step =
            FirstStepTowards(board, [&](size_t i) { return board.MayHoldTheCore(i); }))
        return step;
    return FirstStepTowards(board, [&](size_t i) { return !board.Sees(i); });
}

/// A tap that heals the virus: a connected vulnerability to hack, or the way to a seen one.
ConnectionController* HealingTap(const Board& board, int health) {
    for (ConnectionController* n : board.nodes)
        if (n->IsVulnerabilityNode() && n->isConnected() && n->DamageOnHackStep() < health) return n;
    return FirstStepTowards(board, [&](size_t i) {
        return board.Sees(i) && board.nodes[i]->IsVulnerabilityNode() && !board.nodes[i]->isHacked();
    });
}

/// A tap that only spends suspicion: a hack step that cannot hurt, or a plain connection.
ConnectionController* HarmlessTap(const Board& board) {
    for (ConnectionController* n : board.nodes)
        if (n->isConnected() && !n->IsEmpty() && !n->IsCoreNode() && !n->IsSecurityNode() &&
            n->DamageOnHackStep() <= 0)
            return n;
    for (ConnectionController* n : board.nodes)
        if (n->isAvailable() && !n->IsSecurityNode() && !n->IsCoreNode()) return n;
    return nullptr;
}

/// Health the virus loses bringing `n` down from where it stands.
int DamageToHack(const ConnectionController& n) {
    const int steps = StepsToHack(n);
    // The core's last step strikes no more.
    return n.DamageOnHackStep() * (n.IsCoreNode() ? std::max(0, steps - 1) : steps);
}

/// A stash or a vulnerability within reach that is worth its price now, as a player
/// weighs it: its strikes leave the health bar above half (and above what the seen core
/// will take), a vulnerability heals no more than is missing, and the suspicion bar stays
/// below its share for side work.
ConnectionController* RewardWorthTaking(const Board& board, const AlertProximityController& alert, int health,
                                        int maxHealth) {
    if (alert.isDefenceEngaged || alert.maxCircumspectionAlertPoints <= 0) return nullptr;
    const int coreTakes = board.core != nullptr ? DamageToHack(*board.core) : 0;
    const int reserve = std::max((maxHealth + 1) / 2, coreTakes + 1);
    const int room =
        static_cast<int>(kSideWorkSuspicionShare * static_cast<float>(alert.maxCircumspectionAlertPoints)) -
        alert.currentCircumspectionAlertPoints;
    ConnectionController* best = nullptr;
    int bestPoints = std::numeric_limits<int>::max();
    for (size_t i = 0; i < board.nodes.size(); ++i) {
        ConnectionController* n = board.nodes[i];
        if (!board.Sees(i) || n->isHacked() || !(n->isConnected() || n->isAvailable())) continue;
        const bool stash = n->IsResource() && n->CryptoCurrencyValue() > 0;
        const bool heal = n->IsVulnerabilityNode() && n->HealthBonusOnHack() > 0 &&
                          maxHealth - health >= n->HealthBonusOnHack();
        if (!stash && !heal) continue;
        const int steps = StepsToHack(*n);
        const int points = (n->isAvailable() ? 1 : 0) + 2 * steps;
        const int gain = heal ? n->HealthBonusOnHack() : 0;
        if (points > room || health - DamageToHack(*n) < reserve - gain) continue;
        // A node already connected first: the work begun is finished.
        const int rank = points - (n->isConnected() ? 100 : 0);
        if (rank < bestPoints) {
            bestPoints = rank;
            best = n;
        }
    }
    return best;
}

/// A connected node beside `target` to fire the nullifier from: not the core, and
/// preferably one that pays nothing (a nullified vulnerability or resource pays no reward).
ConnectionController* NullifierStand(const Board& board, const ConnectionController& target) {
    ConnectionController* stand = nullptr;
    board.ForNeighbours(target, [&](size_t i) {
        ConnectionController* n = board.nodes[i];
        if (!n->isConnected() || n->IsCoreNode() || n->IsSecurityNode()) return;
        if (stand == nullptr || (n->IsEmpty() && !stand->IsEmpty())) stand = n;
    });
    return stand;
}

/// With the nullifier armed: a connected node with an available neighbour, one beside an
/// available guard first.
ConnectionController* NullifierTarget(const Board& board) {
    ConnectionController* any = nullptr;
    for (ConnectionController* n : board.nodes) {
        if (!n->isConnected() || n->IsCoreNode()) continue;
        bool open = false, guard = false;
        board.ForNeighbours(*n, [&](size_t i) {
            const ConnectionController& next = *board.nodes[i];
            if (!next.isAvailable()) return;
            open = true;
            guard = guard || next.IsSecurityNode();
        });
        if (guard) return n;
        if (open && any == nullptr) any = n;
    }
    return any;
}

}  // namespace

ConnectionController* LevelBot::ChooseTap() const {
    auto* alert = world_.FindObjectOfType<AlertProximityController>();
    GameManager* game = GameManager::instance.Get();
    if (alert == nullptr) return nullptr;
    const Board board(alert->GetObject(), seen_);
    const int health = PlayerVirus::Health();
    const int maxHealth = game != nullptr ? game->GetMaxVirusHealth() : health;
    auto healFirst = [&](const ConnectionController& risky) -> ConnectionController* {
        if (health - DamageToHack(risky) > 0) return nullptr;
        ConnectionController* heal = HealingTap(board, health);
        return heal != &risky ? heal : nullptr;
    };

    // 1. A connected guard shuts everything around it: bring it down first.
    ConnectionController* guard = nullptr;
    for (ConnectionController* n : board.nodes)
        if (n->IsBlockingOthers() && (guard == nullptr || StepsToHack(*n) < StepsToHack(*guard))) guard = n;
    if (guard != nullptr) {
        if (guard->DamageOnHackStep() >= health)
            if (ConnectionController* heal = HealingTap(board, health); heal && heal != guard) return heal;
        return guard;
    }

    // 2. The core: strike until it falls, healing first when its blows would end the virus.
    if (board.core != nullptr && board.core->isConnected()) {
        if (ConnectionController* heal = healFirst(*board.core)) return heal;
        return board.core;
    }

    // 3. A stash or a heal within reach, while the health and suspicion bars allow.
    if (ConnectionController* reward = RewardWorthTaking(board, *alert, health, maxHealth)) return reward;

    // 4. The core within reach: connect it, unless the alert would break out while it is
    //    being hacked. A core that is not connected when the alert starts keeps its
    //    surroundings, and each of its steps then costs one disconnection point instead
    //    of two points of suspicion: spend the rest of the suspicion harmlessly first.
    if (board.core != nullptr && board.core->isAvailable()) {
        const int steps = StepsToHack(*board.core);
        const int corePoints = 1 + 2 * std::max(0, steps - 1);
        const bool alertWouldShutTheCore =
            !alert->isDefenceEngaged && !AlertEventController::IsTutorialLevel() &&
            alert->currentCircumspectionAlertPoints + corePoints >= alert->maxCircumspectionAlertPoints;
        // After the alert the core costs a point per connection and per strike.
        const bool countdownAffordsTheCore = steps < alert->maxCircumspectionAlertPoints / 2;
        if (alertWouldShutTheCore && countdownAffordsTheCore)
            if (ConnectionController* spend = HarmlessTap(board)) return spend;
        if (ConnectionController* heal = healFirst(*board.core)) return heal;
        return board.core;
    }

    // 5. The cheapest way to the core (or to where it hides), healing before a guard that
    //    would end the virus.
    if (ConnectionController* step = StepTowardsTheCore(board)) {
        if (step->IsSecurityNode())
            if (ConnectionController* heal = healFirst(*step)) return heal;
        return step;
    }

    // 6. Anything still open that is not a guard, then anything at all.
    for (ConnectionController* n : board.nodes)
        if (n->isAvailable() && !n->IsSecurityNode()) return n;
    for (ConnectionController* n : board.nodes)
        if (n->isAvailable()) return n;
    return nullptr;
}

void LevelBot::Tap(ConnectionController& node) {
    // Bring the node under the thumb: the middle of the screen, where only the drag
    // surface lies, then press and release there.
    Camera* camera = Camera::Main(world_);
    if (camera == nullptr) return;
    const Vec3 at = node.GetObject().GetWorldPosition();
    Object& eye = camera->GetObject();
    const Vec3 old = eye.GetWorldPosition();
    eye.SetLocalPosition(std::as_const(eye).GetTransform().localPosition +
                         Vec3{at.x - old.x, at.y - old.y, 0.0f});
    const Vec2 centre = camera->WorldToScreen(at);
    world_.GetInput().PushPointerDown(0, centre);
    world_.GetInput().PushPointerUp(0, centre);
    world_.Frame(kFrameSeconds);
}

bool LevelBot::ButtonReady(const char* name) const {
    const Object* o = world_.Find(name);
    const Button* button = o ? o->GetComponent<Button>() : nullptr;
    if (button == nullptr || !button->IsInteractable()) return false;
    // What the player sees: a used (or recharging) button is covered, an armed one glows.
    if (const Object* overlay = o->FindChild("DisableOverlay"))
        if (const Image* image = overlay->GetComponent<Image>(); image && image->FillAmount() > 0.0f)
            return false;
    if (const Object* ready = o->FindChild("Ready"); ready && ready->IsActiveSelf()) return false;
    return true;
}

bool LevelBot::TapButton(const char* name) {
    const Object* o = world_.Find(name);
    const UiRect* rect = o ? o->GetComponent<UiRect>() : nullptr;
    if (rect == nullptr) return false;
    const Vec2 at = rect->ScreenBox().center;
    world_.GetInput().PushPointerDown(0, at);
    world_.GetInput().PushPointerUp(0, at);
    world_.Frame(kFrameSeconds);
    if (trace_) trace_(std::string("  button: ") + name);
    return true;
}

bool LevelBot::ReadOpenDialog() {
    // The first level's help panel: read, then "Got it".
    if (const Object* help = world_.Find(kHelpPanelName); help != nullptr && help->IsActiveInHierarchy())
        if (world_.Find(kHelpCloseButtonName) != nullptr) {
            TapButton(kHelpCloseButtonName);
            return true;
        }
    const DialogPresenter* panel = DialogPresenter::Current();
    if (panel == nullptr || !panel->IsDialogOpen()) return false;
    Vec2 centre{960.0f, 540.0f};
    if (const std::vector<Canvas*> canvases = Canvas::AllLive(); !canvases.empty())
        centre = canvases.front()->ScreenSize() * 0.5f;
    for (int i = 0; i < kMostTapsOnADialog && panel->IsDialogOpen(); ++i) {
        world_.GetInput().PushPointerDown(0, centre);
        world_.GetInput().PushPointerUp(0, centre);
        world_.Frame(kFrameSeconds);
        panel = DialogPresenter::Current();
        if (panel == nullptr) break;
    }
    return true;
}

bool LevelBot::UseAbilitiesBefore(ConnectionController& next, LevelBotResult& result) {
    GameManager* game = GameManager::instance.Get();
    auto* alert = world_.FindObjectOfType<AlertProximityController>();
    if (game == nullptr || alert == nullptr) return false;
    const Board board(alert->GetObject(), seen_);
    const DisconnectionController* disconnection = alert->GetObject().GetComponent<DisconnectionController>();
    const bool engaged = alert->isDefenceEngaged;
    const int health = PlayerVirus::Health();
    const int maxHealth = game->GetMaxVirusHealth();

    auto use = [&](const char* button) {
        ++result.abilityTaps;
        return TapButton(button);
    };
    auto shieldHolds = [&] { return game->GetCircumspectionShieldValue() > 0; };
    // What the core still costs once it is within reach: its connection and two points a
    // step; a rise now must leave room for it, or the alert shuts the core mid-hack.
    int coreReserve = 0;
    if (board.core != nullptr && (board.core->isAvailable() || board.core->isConnected()) &&
        !AlertEventController::IsTutorialLevel())
        coreReserve = (board.core->isAvailable() ? 1 : 0) + 2 * std::max(0, StepsToHack(*board.core) - 1);
    // Whether the alert can take a rise of `points` now without the level ending or the
    // alert breaking out.
    auto affords = [&](int points) {
        if (shieldHolds()) return true;
        if (engaged)
            return disconnection != nullptr &&
                   disconnection->currentDisconnectionPoints + 1 < disconnection->maxDisconnectionPoints;
        return alert->currentCircumspectionAlertPoints + points + coreReserve <
               alert->maxCircumspectionAlertPoints;
    };
    auto raiseShield = [&] {
        if (shieldHolds() || !ButtonReady(AbilityButtonNames::shield)) return false;
        result.usedShield = true;
        return use(AbilityButtonNames::shield);
    };

    // An armed nullifier fires on the next connected node tapped: choose that node.
    if (game->GetIsBlindNullifierSelected()) {
        ConnectionController* target = NullifierTarget(board);
        if (target == nullptr) return false;
        Tap(*target);
        ++result.abilityTaps;
        if (!game->GetIsBlindNullifierSelected()) ++result.nullifierUses;
        return true;
    }

    const bool hackStep = next.isConnected() && !next.IsEmpty();
    const bool strikes =
        hackStep && next.DamageOnHackStep() > 0 && (next.IsCoreNode() || game->GetInstaHackValue() <= 0);

    // Insta-hack: kept for a node that would hurt: a third of the virus's health or more
    // in strikes (at least two), or a strike that would end it.
    const bool strikeWouldEnd = strikes && next.DamageOnHackStep() >= health;
    const int strikesDue = strikes ? StepsToHack(next) * next.DamageOnHackStep() : 0;
    if (strikes && !next.IsCoreNode() && (strikeWouldEnd || strikesDue >= std::max(2, (health + 2) / 3)) &&
        ButtonReady(AbilityButtonNames::instaHack)) {
        result.usedInstaHack = true;
        return use(AbilityButtonNames::instaHack);
    }

    // Runtime repair: before a strike that would end the virus, or when it runs low.
    const bool runsLow = health * 3 <= maxHealth && maxHealth - health >= 3;
    if ((strikeWouldEnd || runsLow) && ButtonReady(AbilityButtonNames::repair)) {
        const int price = RoundHalfToEven(static_cast<float>(maxHealth - health) * 0.5f);
        if (!affords(price) && raiseShield()) return true;
        if (affords(price) || strikeWouldEnd) {
            result.usedRepair = true;
            return use(AbilityButtonNames::repair);
        }
    }

    // The nullifier instead of walking into a guard, when the guards it would take down
    // are worth its rise (not a lone guard that falls in one strike).
    if (next.isAvailable() && next.IsSecurityNode() && ButtonReady(AbilityButtonNames::nullifier)) {
        ConnectionController* stand = NullifierStand(board, next);
        int spared = 0;
        if (stand != nullptr)
            board.ForNeighbours(*stand, [&](size_t i) {
                const ConnectionController& n = *board.nodes[i];
                if (n.isAvailable() && n.IsSecurityNode())
                    spared += StepsToHack(n) * std::max(0, n.DamageOnHackStep());
            });
        if (stand != nullptr && spared >= kNullifierWorth) {
            const bool nearBudget =
                !engaged &&
                static_cast<float>(alert->currentCircumspectionAlertPoints + kNullifierRise) >=
                    kShieldAtSuspicionShare * static_cast<float>(alert->maxCircumspectionAlertPoints);
            if ((engaged || nearBudget) && raiseShield()) return true;
            if (affords(kNullifierRise)) {
                use(AbilityButtonNames::nullifier);
                Tap(*stand);
                ++result.abilityTaps;
                if (!game->GetIsBlindNullifierSelected()) ++result.nullifierUses;
                return true;
            }
        }
    }

    // The shield: kept for the big rises (the nullifier's and the repair's, above) and for
    // the core, whose steps cost two points each; once the alert is engaged every
    // disconnection point counts.
    if ((engaged || next.IsCoreNode()) && raiseShield()) return true;
    return false;
}

LevelBotResult LevelBot::Play(int maxTurns) {
    LevelBotResult result;
    seen_.clear();
    const double startedAt = world_.GetTime().time;
    Object& watcherObject = world_.CreateObject("LevelBotWatcher");
    auto& watcher = watcherObject.AddComponent<LevelEndWatcher>();
    auto* alert = world_.FindObjectOfType<AlertProximityController>();
    if (alert == nullptr) {
        result.stuck = true;
        result.ending = "no level";
        return result;
    }
    const Ref<AlertProximityController> alertRef = alert;
    const Ref<DisconnectionController> disconnection =
        alert->GetObject().GetComponent<DisconnectionController>();
    Ref<ConnectionController> core;
    for (Object* child : alert->GetObject().GetChildren())
        if (auto* n = child->GetComponent<ConnectionController>(); n && n->IsCoreNode()) core = n;

    int unchanged = 0;
    auto snapshot = [&] {
        // Unsigned so that the hash wraps instead of overflowing on big levels.
        auto mix = [](std::uint64_t h, long long v) { return h * 31 + static_cast<std::uint64_t>(v); };
        std::uint64_t s = static_cast<std::uint64_t>(PlayerVirus::Health()) * 1000003u;
        if (auto* a = alertRef.Get()) s = mix(s, a->currentCircumspectionAlertPoints * 7919LL);
        if (auto* d = disconnection.Get()) s = mix(s, d->currentDisconnectionPoints * 104729LL);
        for (Object* child : alertRef->GetObject().GetChildren())
            if (auto* n = child->GetComponent<ConnectionController>())
                s = mix(s, static_cast<long long>(n->getState()) * 5 + n->NodeHealth());
        return s;
    };
    int abilityRounds = 0;
    int dialogsRead = 0;
    while (!watcher.ended && result.turns < maxTurns && alertRef) {
        // A dialog that will not close after many readings is left open: go on playing.
        if (dialogsRead < 50 && ReadOpenDialog()) {
            ++dialogsRead;
            continue;
        }
        ConnectionController* next = ChooseTap();
        if (next == nullptr) break;
        // Each ability is spent once (the nullifier once per charge): a handful of rounds
        // in a row means the buttons do not answer; go on without them.
        if (useAbilities_ && abilityRounds < 8 && UseAbilitiesBefore(*next, result)) {
            ++abilityRounds;
            continue;
        }
        abilityRounds = 0;
        const std::uint64_t before = snapshot();
        if (trace_)
            trace_(
                "tap " + std::to_string(result.turns + 1) + ": " + next->GetObject().GetName().substr(0, 20) +
                " " + std::string(StateName(next->getState())) + " health " +
                std::to_string(next->NodeHealth()) + " damage " + std::to_string(next->DamageOnHackStep()) +
                ", virus " + std::to_string(PlayerVirus::Health()) + ", suspicion " +
                std::to_string(alertRef->currentCircumspectionAlertPoints) + "/" +
                std::to_string(alertRef->maxCircumspectionAlertPoints) +
                (alertRef->isDefenceEngaged ? ", alert" : ""));
        Tap(*next);
        ++result.turns;
        if (!watcher.ended && alertRef && snapshot() == before) {
            if (++unchanged >= kTapsWithoutChangeBeforeStuck) break;
        } else {
            unchanged = 0;
        }
    }

    result.healthLeft = PlayerVirus::Health();
    result.gameSeconds = world_.GetTime().time - startedAt;
    if (auto* a = alertRef.Get()) {
        result.alertEngaged = a->isDefenceEngaged;
        result.alertPoints = a->currentCircumspectionAlertPoints;
        result.alertBudget = a->maxCircumspectionAlertPoints;
        result.nodes = a->nodesCount;
    }
    if (auto* d = disconnection.Get()) {
        result.disconnectionPoints = d->currentDisconnectionPoints;
        result.disconnectionBudget = d->maxDisconnectionPoints;
    }
    result.won = core && core->isHacked();
    if (result.won) {
        result.ending = "won";
    } else if (watcher.ended) {
        result.lost = true;
        if (result.healthLeft <= 0)
            result.ending = "lost by damage";
        else if (result.alertEngaged && result.disconnectionPoints >= result.disconnectionBudget)
            result.ending = "lost by disconnection";
        else
            result.ending = "lost";
    } else {
        result.stuck = true;
        result.ending = result.turns >= maxTurns ? "turn limit" : "stuck";
    }
    world_.Destroy(watcherObject);
    return result;
}

}  // namespace hb
