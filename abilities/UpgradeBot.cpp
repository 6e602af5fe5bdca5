/*
 * Plays the purchase loop from outside: Choose picks an upgrade by the game's own rules, TapUi
 * presses its card and then the purchase button, and the upgrade's isPurchased flag tells whether
 * the taps worked. Nothing is bought by calling the manager directly, so the screen's handlers do
 * the work.
 */
#include "abilities/UpgradeBot.h"

#include <algorithm>

#include "abilities/PurchaseUpgradeButton.h"
#include "abilities/UpgradeAbilityController.h"
#include "abilities/UpgradesManager.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/UiRect.h"
#include "persistence/AbilitySO.h"

namespace hb {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// Cards without data are dropped here, which lets the callers dereference abilityData unchecked.
std::vector<UpgradeAbilityController*> Cards(const World& world) {
    std::vector<UpgradeAbilityController*> cards;
    for (Object* o : world.AllObjects())
        if (auto* card = o->GetComponent<UpgradeAbilityController>(); card && card->abilityData)
            cards.push_back(card);
    return cards;
}

}  // namespace

AbilitySO* UpgradeBot::Choose(const UpgradeBotOptions& options) const {
    const std::vector<UpgradeAbilityController*> cards = Cards(world_);
    auto buyable = [](const AbilitySO* a) {
        return UpgradesManager::WhyNotPurchasable(a) == UpgradeRefusal::None;
    };
    // The order of ids decides, not the order of cards. An id that cannot be bought yet is passed
    // over and tried again at the next call, when a purchase may have unlocked it.
    for (int id : options.prefer)
        for (UpgradeAbilityController* card : cards)
            if (card->abilityData->id == id && buyable(card->abilityData)) return card->abilityData;
    AbilitySO* best = nullptr;
    // The strict comparison keeps the first card on a tie: with costs 30, 10, 10 the second card
    // is chosen.
    for (UpgradeAbilityController* card : cards)
        if (buyable(card->abilityData) &&
            (best == nullptr || card->abilityData->currencyCost < best->currencyCost))
            best = card->abilityData;
    return best;
}

bool UpgradeBot::TapUi(const Object* object) {
    const UiRect* rect = object ? object->GetComponent<UiRect>() : nullptr;
    if (rect == nullptr) return false;
    const Vec2 at = rect->ScreenBox().center;
    world_.GetInput().PushPointerDown(0, at);
    world_.GetInput().PushPointerUp(0, at);
    // Press and release are queued at one point, and this single frame lets the screen handle them
    // before the caller looks at the result.
    world_.Frame(kFrameSeconds);
    return true;
}

std::vector<int> UpgradeBot::BuyAffordable(const UpgradeBotOptions& options) {
    std::vector<int> bought;
    auto* purchase = world_.FindObjectOfType<PurchaseUpgradeButton>();
    if (purchase == nullptr) return bought;
    const Object& purchaseObject = purchase->GetObject();
    while (static_cast<int>(bought.size()) < options.maxPurchases) {
        AbilitySO* next = Choose(options);
        if (next == nullptr) break;
        const Object* card = nullptr;
        for (UpgradeAbilityController* c : Cards(world_))
            if (c->abilityData == next) card = &c->GetObject();
        // TapUi reports only that a tap was sent, so the flag is checked too; without it a refused
        // purchase would be chosen again without end.
        if (!TapUi(card) || !TapUi(&purchaseObject) || !next->isPurchased) break;  // the screen refused: stop
        bought.push_back(next->id);
    }
    return bought;
}

}  // namespace hb
