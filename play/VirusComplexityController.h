#pragma once
// VirusComplexityController: the virus's complexity in the level display and on the
// upgrade screens.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class Text;

class VirusComplexityController : public Component {
public:
    Ref<Text> complexityValueText;
    int complexityCount = 0;

    /// Draws the complexity, then listens to "SomeAbilityPurchased".
    void Start() override;
    void FetchCurrentVirusComplexity();
    void recomputeValue();
};

}  // namespace hb
