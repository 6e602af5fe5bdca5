#pragma once
// What a hacker nickname may be: 3 to 24 characters, each a letter of any script (with its
// combining marks), a digit 0-9, "_" or "-". Two nicknames are the same when they match
// after compatibility normalisation and case folding ("Zero_Cool", "zero_cool" and
// "ＺＥＲＯ_ＣＯＯＬ" are one name).

#include <optional>
#include <string>
#include <string_view>

namespace hb {

struct Nickname {
    std::string display;  ///< as the player typed it, in NFC
    std::string key;      ///< NFKC case-folded: the form that must be unique
};

class NicknamePolicy {
public:
    static constexpr int kMinLength = 3;
    static constexpr int kMaxLength = 24;

    /// The nickname ready to store, or nullopt when `text` (UTF-8) breaks the rules above.
    static std::optional<Nickname> Check(std::string_view text);
};

}  // namespace hb
