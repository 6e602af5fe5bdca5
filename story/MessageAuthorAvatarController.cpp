/*
 * Translates a message author into a sprite id in two stateless steps: a switch gives the picture
 * name, then a prefix is added, so jeeves becomes "avatar_systemDefender".
 */
#include "story/MessageAuthorAvatarController.h"

namespace hb {

// The returned view points at string literals, so it stays valid after the call.
std::string_view MessageAuthorAvatarController::PictureOf(MessageSO::Character author) {
    using C = MessageSO::Character;
    switch (author) {
        case C::anni:
            return "anni";
        case C::jeeves:
            return "systemDefender";
        case C::healthBar:
            return "healthBar";
        case C::damageBar:
            return "damageBar";
        case C::complexityBar:
            return "complexityBar";
        case C::currencyBar:
            return "currencyBar";
        case C::evilAnni:
            return "evilAnni";
        case C::blindNullifier:
            return "blindNullifier";
    }
    // Reached only by a value with no case above.
    return "systemDefender";
}

std::string MessageAuthorAvatarController::findImageByAuthor(MessageSO::Character author) {
    return "avatar_" + std::string(PictureOf(author));
}

}  // namespace hb
