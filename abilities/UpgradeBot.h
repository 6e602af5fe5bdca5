#pragma once
// UpgradeBot: spends the story currency on the upgrade screen the way a careful player
// does between levels, one tap at a time through the engine's pointer input: a tap on a
// card, a tap on the purchase button. It buys what the rules allow now (on sale, the act
// reached, affordable): the preferred upgrades first, then the cheapest, until nothing
// more can be bought. It reads only what the screen shows.

#include <vector>

namespace hb {

class Object;
class World;
struct AbilitySO;

struct UpgradeBotOptions {
    /// Upgrade ids bought first, in this order, whenever they can be bought.
    std::vector<int> prefer;
    int maxPurchases = 1000;
};

class UpgradeBot {
public:
    /// `world` holds a started "Upgrades" scene.
    explicit UpgradeBot(World& world) : world_(world) {}

    /// Buys until nothing more can be bought (or the limit); the ids bought, in order.
    std::vector<int> BuyAffordable(const UpgradeBotOptions& options = {});
    /// The upgrade the bot would buy next, or nullptr.
    AbilitySO* Choose(const UpgradeBotOptions& options) const;

private:
    bool TapUi(const Object* object);

    World& world_;
};

}  // namespace hb
