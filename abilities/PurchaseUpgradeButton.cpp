/*
 * Turns a press on the purchase button into a purchase attempt and a visible answer. A press
 * passes through two stages: OnPressed gives the sound, or the refusal if the button is not
 * interactable, and TaskOnClick then makes the purchase and reports its outcome. Refresh redraws
 * caption, price and frame when the selection or ownership changes and wipes the last answer. The
 * selected upgrade is not kept here but asked from UpgradesManager each time.
 */
#include "abilities/PurchaseUpgradeButton.h"

#include <string>

#include "abilities/UpgradesManager.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/AbilitySO.h"
#include "shell/InterfaceTexts.h"
#include "shell/Palette.h"
#include "shell/SoundManager.h"
#include "shell/TextKeys.h"

namespace hb {

namespace {

constexpr Color kGood = palette::kGreen;
constexpr Color kBad = palette::kRed;
constexpr Color kInk = palette::kInk;

// Null both when there is no manager and when nothing is selected; callers treat the two alike.
AbilitySO* Selected() {
    const UpgradesManager* manager = UpgradesManager::instance.Get();
    return manager ? manager->GetSelectedUpgrade() : nullptr;
}

}  // namespace

void PurchaseUpgradeButton::Start() {
    if (Button* button = GetObject().GetComponent<Button>()) {
        // The callback holds a Ref to this component and tests it before the call, so a click that
        // arrives after the component is gone does nothing.
        button->AddListener(Ref<Component>(this), [self = Ref<PurchaseUpgradeButton>(this)] {
            if (self) self->TaskOnClick();
        });
        button->AddPointerDownListener(Ref<Component>(this), [self = Ref<PurchaseUpgradeButton>(this)] {
            if (self) self->OnPressed();
        });
    }
    for (std::string_view e : {events::kAbilityUpgradeSelected, events::kSomeAbilityPurchased})
        EventManager::StartListening(e, this, &PurchaseUpgradeButton::Refresh);
    // Draws the state at start, since a selection made before the subscriptions above raised its
    // event unheard.
    Refresh();
}

void PurchaseUpgradeButton::Update() {
    if (!GetWorld().GetInput().GetKeyDown(Key::Return)) return;
    // Same order as a pointer: first the press with its sound or refusal, then the click. A button
    // that is not interactable gets only the first half, so the refusal is given once.
    OnPressed();
    if (Button* button = GetObject().GetComponent<Button>(); button != nullptr && button->IsInteractable())
        button->Click();
}

void PurchaseUpgradeButton::OnPressed() {
    const Button* button = GetObject().GetComponent<Button>();
    SoundManager* sound = SoundManager::instance.Get();
    if (button != nullptr && button->IsInteractable()) {
        if (sound) sound->PlayClick();
        return;
    }
    // The button does not take the tap: say why, so the press is never met with silence.
    AbilitySO* selected = Selected();
    if (sound) sound->PlayMistake();
    Say(RefusalText(UpgradesManager::WhyNotPurchasable(selected), selected), false);
}

void PurchaseUpgradeButton::TaskOnClick() {
    UpgradesManager* manager = UpgradesManager::instance.Get();
    AbilitySO* selected = Selected();
    if (manager == nullptr || selected == nullptr) return;
    // Ownership and the refusal reason are both read before the attempt, because a successful
    // purchase changes the record: asked afterwards, the reason would describe the new state.
    const bool ownedBefore = selected->isPurchased;
    const UpgradeRefusal refusal = UpgradesManager::WhyNotPurchasable(selected);
    manager->TryToPurchaseAnUpgrade();
    // Success is judged by isPurchased going from false to true, not by a return value. An upgrade
    // owned before the tap therefore falls through to the refusal below.
    if (!ownedBefore && selected->isPurchased) {
        // Written after the purchase call: a kSomeAbilityPurchased event raised during it runs
        // Refresh, which clears this line.
        Say(InterfaceTexts::Say(texts::kUpgradesPurchased) + ": " +
                InterfaceTexts::Pick(selected->title, selected->titleRU),
            true);
        return;
    }
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayMistake();
    Say(RefusalText(refusal, selected), false);
}

void PurchaseUpgradeButton::Refresh() {
    const AbilitySO* selected = Selected();
    const bool owned = selected != nullptr && selected->isPurchased;
    if (Text* caption = captionText.Get())
        caption->text = owned ? InterfaceTexts::Say(texts::kUpgradesPurchased)
                              : InterfaceTexts::Say(texts::kUpgradesPurchase);
    // The price and its coin appear and vanish together, and an owned or absent selection shows
    // neither.
    const bool showPrice = selected != nullptr && !owned;
    if (Text* price = priceText.Get()) price->text = showPrice ? std::to_string(selected->currencyCost) : "";
    if (Image* coin = coinIcon.Get()) coin->GetObject().SetActive(showPrice);
    // The frame of the button follows whether it takes a tap.
    const Button* button = GetObject().GetComponent<Button>();
    // The frame is opaque for an interactable button and drops to alpha 0.4 otherwise, also when
    // the object has no Button.
    if (Image* frame = GetObject().GetComponent<Image>())
        frame->color.a = button != nullptr && button->interactable ? 1.0f : 0.4f;
    if (Text* status = statusText.Get()) {
        status->text.clear();
        status->color = kInk;
    }
}

std::string PurchaseUpgradeButton::RefusalText(UpgradeRefusal refusal, const AbilitySO* ability) {
    switch (refusal) {
        case UpgradeRefusal::None:
            return "";
        case UpgradeRefusal::NothingSelected:
            return InterfaceTexts::Say(texts::kUpgradesChoose);
        case UpgradeRefusal::AlreadyPurchased:
            return InterfaceTexts::Say(texts::kUpgradesPurchased);
        case UpgradeRefusal::Locked:
            return InterfaceTexts::Say(texts::kUpgradesLocked);
        case UpgradeRefusal::ActRestricted:
            // The act number comes from the record, so an actRestriction of 2 puts "2" in place of
            // "{act}"; a null ability gives "0".
            return InterfaceTexts::Fill(InterfaceTexts::Say(texts::kUpgradesActRestricted), "{act}",
                                        std::to_string(ability ? ability->actRestriction : 0));
        case UpgradeRefusal::NotEnoughCurrency:
            return InterfaceTexts::Say(texts::kUpgradesNotEnough);
    }
    // Reached only for a value outside the cases above; the switch has no default.
    return "";
}

void PurchaseUpgradeButton::Say(const std::string& text, bool good) {
    if (Text* status = statusText.Get()) {
        status->text = text;
        status->color = good ? kGood : kBad;
    }
}

}  // namespace hb
