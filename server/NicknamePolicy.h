#pragma once
// What a hacker nickname may be: 3 to 24 characters, each a letter of any script (with its
// combining marks), a digit 0-9, "_" or "-"; nothing invisible. Two nicknames are the same
// when they look alike: they match after compatibility normalisation, case folding and
// ICU's confusable skeleton ("Zero_Cool", "zero_cool", "ＺＥＲＯ_ＣＯＯＬ" and "Zеro_Cool"
// with a Cyrillic "е" are one name). The game checks what it can of these rules itself
// (net/NicknameRules.h, from the same ICU classes).

#include <optional>
#include <string>
#include <string_view>

#include "net/NicknameRules.h"

namespace hb {

struct Nickname {
    std::string display;  ///< as the player typed it, in NFC
    std::string key;  ///< the confusable skeleton of the NFKC case-folded name: the form that must be unique
};

class NicknamePolicy {
public:
    static constexpr int kMinLength = NicknameRules::kMinLength;
    static constexpr int kMaxLength = NicknameRules::kMaxLength;

    /// The nickname ready to store, or nullopt when `text` (UTF-8) breaks the rules above.
    static std::optional<Nickname> Check(std::string_view text);
};

}  // namespace hb
