#pragma once
// MessageAuthorAvatarController: the portrait shown beside each message, by its author.
// The pictures are the avatar sprites of assets/sprites ("avatar_" + the picture name).

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "persistence/MessageSO.h"

namespace hb {

class MessageAuthorAvatarController : public Component {
public:
    /// The picture name of an author: jeeves and any value outside the cast show the
    /// system defender.
    static std::string_view PictureOf(MessageSO::Character author);
    /// The sprite id of that picture.
    static std::string findImageByAuthor(MessageSO::Character author);
};

}  // namespace hb
