#pragma once
// TextLocalizationController: a static text of a screen in the player's language. When
// its scene starts it puts the Russian or the English half of `localization` into the
// Text on its own object. An object without a text component gets a log line that
// names it, and nothing is shown.
//
// No text is refilled when the language changes: choosing a language reloads the scene.

#include "engine/Component.h"

namespace hb {

struct TextLocalizationSO;

class TextLocalizationController : public Component {
public:
    const TextLocalizationSO* localization = nullptr;  ///< the text pair to show

    void Start() override;
    /// Fills the text now (Start does it once).
    void Apply();
};

}  // namespace hb
