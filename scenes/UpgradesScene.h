#pragma once
// The "Upgrades" scene: the story upgrade tree, drawn as the level's HUD is (1920 x 1080
// logical canvas, the terminal look), in the player's language:
//
//   "UpgradesBackdrop"  canvas (sortingOrder -100): the hex backdrop
//   "UpgradesCanvas"    canvas (sortingOrder 10):
//     UpgradesBackButton   back to where the player came from (also Escape)
//     UpgradesTitle
//     HealthPanel, PowerPanel, ComplexityPanel, CurrencyPanel   the virus and the currency
//                          (the level's display components; health shows its maximum)
//     TreePanel            one card "UpgradeCard<id>" per upgrade (UpgradeAbilityController),
//                          laid out by UpgradeTreeLayout, with "Connector<from>_<to>" lines
//                          (ConnectorController) to the cards each one opens, and a
//                          "Selection<id>" frame behind each card
//     InfoPanel            "AbilityTitle", "AbilityDescription", "UpgradeStatus" and
//                          "PurchaseUpgradeButton" (PurchaseUpgradeButton,
//                          SelectedUpgradeController) with its price
//
// The managers come from the scene's Loader, created first.

#include <vector>

#include "abilities/UpgradeBot.h"

namespace hb {

class World;
struct ManagerTemplates;

/// Adds the screen's objects to `world`'s current scene (after its Loader).
void BuildUpgradesScene(World& world);

/// Registers "Upgrades" (the Loader with `templates`, then the screen) with `world`.
void RegisterUpgradesScene(World& world, const ManagerTemplates& templates);

/// A visit to the upgrade screen between levels, in a world of its own over the current
/// data folder and the installed content: the UpgradeBot buys what the saved currency
/// allows. Returns the ids bought, in order; the purchases and the currency left are in
/// the save files when this returns.
std::vector<int> BuyStoryUpgradesWithBot(const ManagerTemplates& templates,
                                         const UpgradeBotOptions& options = {});

}  // namespace hb
