#pragma once
// The "SurvivalUpgrades" scene: the survival abilities bought from the vault.
//
//   Loader                       the managers
//   "SurvivalUpgradesBackdrop"   canvas -100
//   "SurvivalUpgradesCanvas"     canvas 10:
//     SurvivalUpgradesBackButton back to the survival map (also Escape)
//     VaultPanel                 the vault
//     CardsPanel                 "SurvivalCard<id>" per ability (UpgradeSurvivalAbilityController):
//                                picture, name and level, the next level's price, the bonus
//     InfoPanel                  "AbilityTitle", "AbilityDescription",
//                                "SurvivalPurchaseButton" with its "PurchaseSpinner",
//                                "SurvivalUpgradeStatus" (what the server refused)

namespace hb {

class World;
struct ManagerTemplates;

void BuildSurvivalUpgradesScene(World& world);
void RegisterSurvivalUpgradesScene(World& world, const ManagerTemplates& templates);

}  // namespace hb
