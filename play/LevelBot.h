#pragma once
// LevelBot: plays a started level scene the way a player does, one tap at a time through
// the engine's pointer input (it centres the view on the node, as a player drags it under
// a thumb, and taps there). It reads what a player sees on the board (states, figures,
// node kinds) and never sets game state.
//
// Strategy, each turn:
//   1. finish what was started: hack a connected guard (a connected security node shuts
//      its neighbours until it falls), healing first if its next strike would end the virus;
//   2. when the core is connected, hack it, first healing on a vulnerability when the
//      remaining strikes of the core would end the virus;
//   3. when the core is within reach, connect it; but if the suspicion would reach its
//      budget while the core is being hacked (the alert would shut it and surround it with
//      guards), first spend the rest of the suspicion harmlessly, so that the alert finds
//      the core out of reach and the core then costs one disconnection point per step;
//   4. otherwise walk the cheapest way to the core: entering a plain node costs its
//      connection (1 point of suspicion), a guard its connection, its hack steps (2 points
//      each) and its damage; nodes that pay only money are left alone;
//   5. with nothing better to do, connect any available node (a guard last).
// Three taps in a row that change nothing end the game as stuck.

#include <functional>
#include <string>

namespace hb {

class ConnectionController;
class World;

struct LevelBotResult {
    bool won = false;    ///< the core fell
    bool lost = false;   ///< the level was lost (health, or the disconnection countdown)
    bool stuck = false;  ///< no useful tap was left, or the turn limit was reached
    int turns = 0;       ///< taps made
    int healthLeft = 0;  ///< the virus's health when the game ended
    bool alertEngaged = false;
    int alertPoints = 0;  ///< the suspicion count reached
    int alertBudget = 0;
    int disconnectionPoints = 0;
    int disconnectionBudget = 0;
    int nodes = 0;       ///< node objects of the level when it was counted
    std::string ending;  ///< "won", "lost by damage", "lost by disconnection", "stuck", ...
};

class LevelBot {
public:
    /// `world` holds a level scene whose start steps have run (the level is generated).
    explicit LevelBot(World& world) : world_(world) {}

    LevelBotResult Play(int maxTurns = 5000);
    /// Receives one line per tap (the node, its state and figures, the virus's health).
    void SetTrace(std::function<void(const std::string&)> trace) { trace_ = std::move(trace); }

private:
    ConnectionController* ChooseTap() const;
    void Tap(ConnectionController& node);

    World& world_;
    std::function<void(const std::string&)> trace_;
};

}  // namespace hb
