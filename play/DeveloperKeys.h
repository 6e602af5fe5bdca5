#pragma once
// DeveloperKeys: the two keys a developer uses to reach the end of a level or of the
// story quickly: W (one hack step on the core, CoreCheatKey) and U (the ending's
// blackout, BlackoutController). A released game does not answer them: they work only
// when the run turned them on (`--dev-keys`, or the "devKeys" setting at 1), and never
// in survival mode, whatever is set, since a survival raid's result goes to the game
// server and counts for the player there.

namespace hb {

namespace DeveloperKeys {

/// Turns the keys on for this run when `optionGiven` (`--dev-keys`) or when the
/// preferences hold "devKeys" at 1, else off. The program calls it once at start, after
/// the preferences are read; the keys are off until then.
void ChooseForRun(bool optionGiven);
/// Sets them for this run whatever the settings say (tests).
void SetTurnedOn(bool on);
bool TurnedOn();
/// Whether a developer key may act now: turned on, and the game is not in survival mode
/// (nor without a game state to ask).
bool Active();

}  // namespace DeveloperKeys

}  // namespace hb
