#pragma once
// What the story game state hands over to the survival run while the game is in survival
// mode: node play reaches GameManager for both modes, and GameManager passes the level's
// end and the stolen currency on. SurvivalGameManager and SurvivalVirusManager implement
// these and register themselves in their creation steps (InterfaceSlot<...>).

namespace hb {

/// The end of a survival level (SurvivalGameManager).
class SurvivalLevelEnd {
public:
    virtual ~SurvivalLevelEnd() = default;
    virtual void CompleteLevel(bool isVictory) = 0;
    /// The level's Restart: the raid starts again on a new maze of the same network with the
    /// virus as at a raid's start (full health, nothing stolen); nothing is recorded.
    virtual void RestartLevel() = 0;
};

/// The haul of the running survival level (SurvivalVirusManager).
class SurvivalCurrency {
public:
    virtual ~SurvivalCurrency() = default;
    virtual void UpdateVirusCurrencyStolenCount(int valueToAdd) = 0;
};

}  // namespace hb
