#pragma once
// LevelBot: plays a started level scene the way a player does, one tap at a time through
// the engine's pointer input (it centres the view on the node, as a player drags it under
// a thumb, and taps there). It never sets game state, and it knows only what the screen
// shows: where the nodes stand (the hatched cells and their links are drawn from the
// start), the kind of a node once its picture has been on screen (remembered afterwards),
// the figures of the connected ones, the health, suspicion and countdown bars, the cost
// preview of a tap and the ability cards' words. An available node's health and damage
// are those its kind shows once connected, which a player knows from the first ones met.
//
// Strategy, each turn:
//   1. finish what was started: hack a connected guard (a connected security node shuts
//      its neighbours until it falls), healing first if its next strike would end the virus;
//   2. when the core is connected, hack it, first healing on a vulnerability when the
//      remaining strikes of the core would end the virus;
//   3. take a stash or a vulnerability within reach when it is worth it: its strikes leave
//      the health bar above half (and above what a seen core will take), a heal is not
//      wasted, and the suspicion bar stays under half its budget;
//   4. when the core is within reach, connect it; but if the suspicion would reach its
//      budget while the core is being hacked (the alert would shut it and surround it with
//      guards), first spend the rest of the suspicion harmlessly, so that the alert finds
//      the core out of reach and the core then costs one disconnection point per step;
//   5. otherwise walk the cheapest way to the core once it has been seen, or else into the
//      far reaches of the network, where the core hides: a seen plain node costs its
//      connection (1 point of suspicion), a seen guard its connection, its hack steps (2
//      points each) and its damage, an unseen node what a player expects of it (a guard as
//      often as the seen part of the network has them);
//   6. with nothing better to do, connect any available node (a guard last).
// Three taps in a row that change nothing end the game as stuck.
//
// Active abilities, through taps on their HUD buttons when they are unlocked and ready,
// judged by the figures on screen:
//   - insta-hack before hacking a node whose strikes would take a third of the virus's
//     health (at least two points), or whose next strike would end it;
//   - runtime repair when the next strike would end the virus, or a third of its health
//     is left and at least three points are missing (its card says the network notices
//     half of what it mends);
//   - the blind nullifier instead of connecting a guard: armed, then fired on a connected
//     plain node beside it (the guards around fall without a strike), when they would
//     strike three times or more and the suspicion (or after the alert, the
//     disconnection count) can take the rise;
//   - the shield before the nullifier or the repair when the suspicion cannot take their
//     rise (the core's remaining cost kept in reserve), before the core, or once the alert
//     is engaged.
// A dialog that opens over the level (and the first level's help panel) is read to its
// end, as a player taps through it.

#include <functional>
#include <string>
#include <unordered_set>

namespace hb {

class ConnectionController;
class World;

struct LevelBotResult {
    bool won = false;        ///< the core fell
    bool lost = false;       ///< the level was lost (health, or the disconnection countdown)
    bool stuck = false;      ///< no useful tap was left, or the turn limit was reached
    int turns = 0;           ///< taps made
    double gameSeconds = 0;  ///< the level's own clock from the first tap to the end
    int healthLeft = 0;      ///< the virus's health when the game ended
    bool alertEngaged = false;
    int alertPoints = 0;  ///< the suspicion count reached
    int alertBudget = 0;
    int disconnectionPoints = 0;
    int disconnectionBudget = 0;
    int nodes = 0;        ///< node objects of the level when it was counted
    int abilityTaps = 0;  ///< taps on the ability buttons (not counted in `turns`)
    bool usedShield = false;
    bool usedInstaHack = false;
    int nullifierUses = 0;
    bool usedRepair = false;
    std::string ending;  ///< "won", "lost by damage", "lost by disconnection", "stuck", ...
};

/// The HUD objects of the four ability buttons (the level's HUD builds them under these names).
struct AbilityButtonNames {
    static constexpr const char* shield = "ShieldAbilityButton";
    static constexpr const char* instaHack = "InstaHackAbilityButton";
    static constexpr const char* nullifier = "BlindNullifierButton";
    static constexpr const char* repair = "RuntimeRepairButton";
};

class LevelBot {
public:
    /// `world` holds a level scene whose start steps have run (the level is generated).
    explicit LevelBot(World& world) : world_(world) {}

    LevelBotResult Play(int maxTurns = 5000);
    /// Receives one line per tap (the node, its state and figures, the virus's health).
    void SetTrace(std::function<void(const std::string&)> trace) { trace_ = std::move(trace); }
    /// Whether the bot uses the ability buttons (on by default).
    void SetUseAbilities(bool use) { useAbilities_ = use; }
    /// Taps an open dialog (or the first level's help panel) through to its end; true when
    /// there was one.
    bool ReadOpenDialog();

private:
    ConnectionController* ChooseTap() const;
    void Tap(ConnectionController& node);
    /// Taps ability buttons before `next` when the rules above say so; true when it did
    /// (the bot then chooses again).
    bool UseAbilitiesBefore(ConnectionController& next, LevelBotResult& result);
    bool TapButton(const char* name);
    bool ButtonReady(const char* name) const;

    World& world_;
    std::function<void(const std::string&)> trace_;
    bool useAbilities_ = true;
    /// The nodes whose kind has been on screen this game (by their ids).
    mutable std::unordered_set<std::string> seen_;
};

}  // namespace hb
