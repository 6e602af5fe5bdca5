#pragma once
// The survival map's header figures (vault, evidence, fame) and the lock over the hideout
// raids until enough evidence is found.

#include <string>

#include "engine/Component.h"

namespace hb {

class Image;
class Text;

class SurvivalCurrencyInVaultController : public Component {
public:
    Text* currencyCountText = nullptr;
    std::string currencyText = "0";

    void Start() override;
    void OnCurrencyCountChanged();
    void UpdateSurvivalCurrency();
};

class EvidenceAmountController : public Component {
public:
    void Start() override;
    void UpdateAmount();
};

class FameAmountController : public Component {
public:
    void Start() override;
    void UpdateFameAmount();
};

class SurvivalHideoutDisablingController : public Component {
public:
    Image* disableOverlay = nullptr;
    Text* evidenceCount = nullptr;
    int evidenceCountNeededToOpen = 3;
    int currentEvidenceCount = 0;
    float fillAmount = 1.0f;

    void Start() override;
    void UpdateDisabledOverlay();
};

}  // namespace hb
