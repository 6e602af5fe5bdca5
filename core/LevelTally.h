#pragma once
// What the running level tells the story's level end about the game played, for its stars:
// whether the alert fired and how the stashes went. The level's own component implements
// it (play/LevelTallyWatch) and registers itself (InterfaceSlot<LevelTally>); without one
// (a level end outside a level scene) a win earns its first star only.

namespace hb {

class LevelTally {
public:
    virtual ~LevelTally() = default;
    /// The alert fired at some point of this game (it stays fired).
    virtual bool AlertFired() const = 0;
    /// Stashes the network placed when it was built.
    virtual int StashesPlaced() const = 0;
    /// Stashes hacked so far.
    virtual int StashesHacked() const = 0;
};

}  // namespace hb
