#pragma once
// CurrencyController: the currency of the current mode in the level display: the story
// total, or in survival mode the currency stolen in this level. The story display also
// checks the total every frame, so it follows a change within one frame even when no
// event tells it.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class Text;

class CurrencyController : public Component {
public:
    Ref<Text> currencyCountText;
    int currencyCount = 0;

    /// Listens to "currencyCountChanged" and "SurvivalCurrencyCountChanged"; in survival
    /// mode draws the count at once.
    void Start() override;
    /// Story mode: redraws when the total differs from the shown count.
    void Update() override;

    void OnCurrencyCountChanged();
    void UpdateStoryModeCurrency();
    void UpdateSurvivalCurrency();
};

}  // namespace hb
