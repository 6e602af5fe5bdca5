#pragma once

#include <string>

namespace hb {

/// One message of a dialog. Owned by its DialogSO (inside the ContentDatabase).
struct MessageSO {
    /// Who speaks; selects the avatar of the dialog panel.
    enum class Character : int {
        anni = 0,
        jeeves = 1,
        healthBar = 2,
        damageBar = 3,
        complexityBar = 4,
        currencyBar = 5,
        evilAnni = 6,
        blindNullifier = 7,
    };

    int id = 0;     ///< id within its dialog (key of the text export)
    int index = 0;  ///< position in the dialog
    std::string title;
    std::string titleRu;
    std::string content;
    std::string contentRu;
    Character author = Character::anni;
};

}  // namespace hb
