#pragma once
// What a hacker nickname may be: 3 to 24 characters, each a letter of any script (with its
// combining marks), a digit 0-9, "_" or "-"; nothing invisible. Two nicknames are the same
// when they look alike: they match after compatibility normalisation, case folding and
// ICU's confusable skeleton ("Zero_Cool", "zero_cool", "ＺＥＲＯ_ＣＯＯＬ" and "Zеro_Cool"
// with a Cyrillic "е" are one name).

#include <optional>
#include <string>
#include <string_view>

namespace hb {

struct Nickname {
    std::string display;  ///< as the player typed it, in NFC
    std::string key;      ///< the confusable skeleton of the NFKC case-folded name: the form that must be unique
};

class NicknamePolicy {
public:
    static constexpr int kMinLength = 3;
    static constexpr int kMaxLength = 24;

    /// The nickname ready to store, or nullopt when `text` (UTF-8) breaks the rules above.
    static std::optional<Nickname> Check(std::string_view text);
};

}  // namespace hb
